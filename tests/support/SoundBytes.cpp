/*
 * Builds tones, sound files and semantic files in memory and gives tests temporary folders to
 * write them to. A test sets up a ToneBytes through chained calls, places it in a SoundFile by
 * number, and then either turns the file into an image with ImageOf or writes its bytes with
 * TempDir::Write. SoundFile takes its offsets from KindData, so the same Tone call suits every
 * kind.
 */
#include "support/SoundBytes.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "sound/SysExFormat.h"
#include "sound/ToneRecord.h"

ToneBytes::ToneBytes() { Name("Test Tone "); }

// Bytes past the end of a short text keep their old value: "Tone 1" over the default name gives
// "Tone 1one ". Use NameBytes to replace all ten.
ToneBytes& ToneBytes::Name(std::string_view text)
{
    for (std::size_t i = 0; i < text.size() && i < 10; ++i) bytes_[i] = static_cast<std::uint8_t>(text[i]);
    return *this;
}

ToneBytes& ToneBytes::NameBytes(const std::array<std::uint8_t, 10>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
    return *this;
}

// at() throws for an offset outside the slot; a negative one becomes a huge size_t and throws as
// well.
ToneBytes& ToneBytes::Byte(int offset, std::uint8_t value)
{
    bytes_.at(static_cast<std::size_t>(offset)) = value;
    return *this;
}

// The partial index counts from 0: place 4 of partial 1 is byte 72 + 4 = 76. The place itself is
// not checked against the block's length, so a larger one lands in the next block.
ToneBytes& ToneBytes::Partial(int partialIndex, int place, std::uint8_t value)
{
    return Byte(PartialBlockStart(partialIndex) + place, value);
}

ToneBytes& ToneBytes::Semantic(const std::array<std::uint8_t, 8>& codes)
{
    std::copy(codes.begin(), codes.end(), bytes_.begin() + 248);
    return *this;
}

std::size_t SoundFile::NaturalSize(SoundFileKind kind) { return KindData(kind).fileSize; }

SoundFile::SoundFile(SoundFileKind kind) : kind_(kind), bytes_(NaturalSize(kind), 0)
{
    if (kind_ != SoundFileKind::SysExBank) return;
    // Empty tone messages, so the framing is there even for tones nobody sets.
    for (int n = 1; n <= 64; ++n) Tone(n, ToneBytes().NameBytes({}));
}

// Tone numbers count from 1. For a SysEx bank the whole message is rebuilt, so its checksum always
// fits the new data.
SoundFile& SoundFile::Tone(int number, const ToneBytes& tone)
{
    const auto& data = KindData(kind_);
    if (kind_ == SoundFileKind::SysExBank) {
        std::vector<std::uint8_t> message;
        AppendDataSet(message, ToneMemoryAddress(number), tone.Bytes());
        // dataOffset points at the first tone's data, so the message itself starts
        // kSysExLeadingBytes earlier; toneSlot is the distance from one message to the next.
        const std::size_t start = static_cast<std::size_t>(data.dataOffset) - kSysExLeadingBytes +
                                  static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(data.toneSlot);
        for (std::size_t i = 0; i < message.size(); ++i) At(start + i, message[i]);
        return *this;
    }
    const std::size_t start = static_cast<std::size_t>(data.dataOffset) + static_cast<std::size_t>(number - 1) * 256;
    // Bank kinds hold only the 246 tone bytes of each slot that anybody reads.
    const std::size_t length = kind_ == SoundFileKind::Library ? 256 : 246;
    for (std::size_t i = 0; i < length; ++i) At(start + i, tone.Bytes()[i]);
    return *this;
}

std::unique_ptr<FileImage> ImageOf(const SoundFile& file)
{
    auto image = std::make_unique<FileImage>();
    FillFileImage(*image, file.Bytes().data(), file.Bytes().size());
    return image;
}

// Writing past the end grows the file and fills the gap with zeros, so a test can make a file
// longer than its kind's natural size.
SoundFile& SoundFile::At(std::size_t offset, std::uint8_t value)
{
    if (offset >= bytes_.size()) bytes_.resize(offset + 1, 0);
    bytes_[offset] = value;
    return *this;
}

SoundFile& SoundFile::Size(std::size_t size)
{
    bytes_.resize(size, 0);
    return *this;
}

std::vector<std::uint8_t> SemFileBytes(const std::vector<SemRecord>& records, std::uint8_t skipped)
{
    std::vector<std::uint8_t> bytes;
    for (const SemRecord& r : records) {
        std::string word = r.word;
        // Pads a short word with blanks and cuts a long one, which keeps each record at 16 + 1 + 1
        // = 18 bytes.
        word.resize(16, ' ');
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.push_back(skipped);
        bytes.push_back(r.number);
    }
    return bytes;
}

TempDir::TempDir()
{
    // The counter is shared by all TempDir objects of the process and the process id separates
    // parallel runs. create_directory returns false for a folder that already exists, so a
    // leftover is passed over and never reused.
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        auto candidate = base / ("tonalyx-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temp folder");
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const auto path = (path_ / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

// A file that cannot be opened gives an empty vector, the same result as an empty file.
std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
