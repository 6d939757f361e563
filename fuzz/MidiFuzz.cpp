// The SysEx stream of any bytes read as a Standard MIDI File. Input: the
// file's bytes after "MThd", which every input gets, so no run is spent on
// files the reader turns away at once.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "sound/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
    file.insert(file.end(), data, data + size);

    const auto read = ReadMidiSysex(file);
    if (const auto* fault = std::get_if<std::string>(&read)) {
        Check(!fault->empty());
        return 0;
    }
    // The stream is the file's own bytes, piece by piece, and maps back to them.
    const SysexStream& stream = std::get<SysexStream>(read);
    std::size_t covered = 0;
    for (const StreamPiece& piece : stream.pieces) {
        Check(piece.streamOffset == covered && piece.length > 0);
        Check(piece.fileOffset + piece.length <= file.size());
        for (std::size_t i = 0; i < piece.length; ++i) {
            Check(stream.bytes[piece.streamOffset + i] == file[piece.fileOffset + i]);
            Check(stream.FileOffset(piece.streamOffset + i) == piece.fileOffset + i);
        }
        covered += piece.length;
    }
    Check(covered == stream.bytes.size());
    return 0;
}
