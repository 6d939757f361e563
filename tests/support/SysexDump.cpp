/*
 * Builds the SysEx dumps and MIDI files that tests feed to the import code. BankMemory holds the
 * tone and patch memory, SysexDump cuts such memory into data set messages, and MidiBuilder wraps
 * finished messages into the tracks of a Standard MIDI File. CompleteDump joins the first two: it
 * sends the other memory, then patches, then tones. The builders return themselves, so calls can
 * be chained, and bytes are laid down in call order.
 */
#include "support/SysexDump.h"

#include <algorithm>
#include <string>

#include "sound/SysExFormat.h"

SysexDump& SysexDump::DataSet(SevenBitAddress address, std::span<const std::uint8_t> data)
{
    // Taken before the append, so last_ is the offset at which the newest message starts. Raw
    // leaves it alone.
    last_ = bytes_.size();
    AppendDataSet(bytes_, address, data, device_);
    return *this;
}

// The last piece may be shorter: 600 bytes in pieces of 256 give 256, 256 and 88. The size must
// not be 0, or the loop would never advance.
SysexDump& SysexDump::DataSets(SevenBitAddress address, std::span<const std::uint8_t> data, std::size_t size)
{
    for (std::size_t at = 0; at < data.size(); at += size)
        DataSet(AddressPlus(address, at), data.subspan(at, std::min(size, data.size() - at)));
    return *this;
}

SysexDump& SysexDump::Raw(std::span<const std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Both memories get their full size first, because Tone and PatchName write through at() and do
// not grow them. Tones count from 1 and patches from 0.
BankMemory::BankMemory() : tones_(kToneMemory.size, 0), patches_(kPatchMemory.size, 0)
{
    for (int n = 1; n <= kToneMemoryCount; ++n) Tone(n, ToneBytes().Name("Tone " + std::to_string(n)));
    for (int j = 0; j < kPatchMemoryCount; ++j) PatchName(j, "Patch " + std::to_string(j));
}

BankMemory& BankMemory::Tone(int number, const ToneBytes& tone)
{
    // The unused bytes after the tone must be 7-bit like everything sent.
    for (std::size_t i = 0; i < kToneSlotSize; ++i)
        tones_.at(static_cast<std::size_t>(number - 1) * kToneSlotSize + i) = tone.Bytes()[i] & 0x7F;
    return *this;
}

// Unlike ToneBytes::Name, this fills the whole name field: a short name is padded with blanks and
// a long one is cut.
BankMemory& BankMemory::PatchName(int index, std::string_view name)
{
    const std::size_t start = static_cast<std::size_t>(index) * kPatchRecordSize + kPatchNameByte;
    for (std::size_t k = 0; k < kPatchNameLength; ++k)
        patches_.at(start + k) = k < name.size() ? static_cast<std::uint8_t>(name[k]) : ' ';
    return *this;
}

BankMemory& BankMemory::ClearTones()
{
    std::fill(tones_.begin(), tones_.end(), 0);
    return *this;
}

BankMemory& BankMemory::ClearPatches()
{
    std::fill(patches_.begin(), patches_.end(), 0);
    return *this;
}

// The span points into tones_, so it must not outlive this BankMemory.
std::span<const std::uint8_t> BankMemory::ToneData(int number) const
{
    return std::span(tones_).subspan(static_cast<std::size_t>(number - 1) * kToneSlotSize, kToneSlotSize);
}

DumpBytes CompleteDump(const BankMemory& memory)
{
    DumpBytes other(kOtherMemorySize);
    // The remainder stays below 100, so every byte fits in the seven bits a SysEx data byte may
    // use.
    for (std::size_t i = 0; i < other.size(); ++i) other[i] = static_cast<std::uint8_t>(i % 100);
    SysexDump dump;
    dump.DataSets(kOtherMemory, other, 256);
    dump.DataSets(kPatchMemory.start, memory.Patches(), 256);
    dump.DataSets(kToneMemory.start, memory.Tones(), 256);
    return dump.Bytes();
}

// Seven bits go in each byte, highest group first, and all but the last carry the top bit: 200 = 1
// * 128 + 72 becomes 81 48 in hex. Zero still gives one byte.
DumpBytes VariableLength(std::size_t value)
{
    DumpBytes bytes{static_cast<std::uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return bytes;
}

MidiBuilder& MidiBuilder::Track()
{
    tracks_.emplace_back();
    return *this;
}

MidiBuilder& MidiBuilder::Event(std::initializer_list<std::uint8_t> bytes)
{
    if (tracks_.empty()) Track();
    // Every event starts with a delta time of 0, and an event without a track opens one.
    tracks_.back().push_back(0);
    tracks_.back().insert(tracks_.back().end(), bytes.begin(), bytes.end());
    return *this;
}

MidiBuilder& MidiBuilder::Sysex(std::uint8_t status, std::span<const std::uint8_t> body)
{
    Event({status});
    // The length covers the body only; the status byte has already been written by Event.
    const DumpBytes length = VariableLength(body.size());
    tracks_.back().insert(tracks_.back().end(), length.begin(), length.end());
    tracks_.back().insert(tracks_.back().end(), body.begin(), body.end());
    return *this;
}

MidiBuilder& MidiBuilder::Messages(std::span<const std::uint8_t> syx, std::size_t split)
{
    std::size_t at = 0;
    while (at < syx.size()) {
        // Without a closing F7 the search stops at the end of the data; the min below then keeps
        // the body inside it, and the loop ends after this message.
        const std::size_t end = std::find(syx.begin() + static_cast<std::ptrdiff_t>(at), syx.end(), 0xF7) - syx.begin();
        const auto body = syx.subspan(at + 1, std::min(end + 1, syx.size()) - at - 1);  // after F0, F7 included
        // A split message becomes an F0 event and an F7 event that continues it. With a split of
        // 2, the body 41 10 F7 is stored as 41 10 and then F7. A split of 0, or one not shorter
        // than the body, keeps it whole.
        if (split > 0 && split < body.size()) {
            Sysex(0xF0, body.first(split));
            Sysex(0xF7, body.subspan(split));
        } else {
            Sysex(0xF0, body);
        }
        at = end + 1;
    }
    return *this;
}

// Changes only the count written in the header, not the tracks, so a file can claim more or fewer
// tracks than it has.
MidiBuilder& MidiBuilder::NamedTracks(int count)
{
    namedTracks_ = count;
    return *this;
}

MidiBuilder& MidiBuilder::After(std::span<const std::uint8_t> bytes)
{
    after_.insert(after_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Adds the end-of-track event to the output and not to tracks_, so building twice gives the same
// file.
DumpBytes MidiBuilder::Build() const
{
    auto bigEndian = [](DumpBytes& out, std::size_t value, int count) {
        for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    DumpBytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    bigEndian(file, namedTracks_ >= 0 ? static_cast<std::size_t>(namedTracks_) : tracks_.size(), 2);
    bigEndian(file, 480, 2);
    for (const DumpBytes& track : tracks_) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        // The 4 extra bytes are the end-of-track event written after the track's own data.
        bigEndian(file, track.size() + 4, 4);
        file.insert(file.end(), track.begin(), track.end());
        file.insert(file.end(), {0x00, 0xFF, 0x2F, 0x00});
    }
    file.insert(file.end(), after_.begin(), after_.end());
    return file;
}
