#pragma once

// How a fuzz input is laid out: a few choice bytes at the front, then the
// file's bytes. The seed writer uses the same layout, so that every seed
// starts out as a meaningful choice over a real file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/FileImage.h"
#include "sound/SoundFileKind.h"

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // 0 once the input is used up, so every input means something.
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::uint32_t Word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }

    // 0 (no kind) to 4.
    SoundFileKind Kind() { return static_cast<SoundFileKind>(Byte() % 5); }

    // A length byte, then that many bytes: a file name with any bytes in it.
    std::string Text(std::size_t maxLength)
    {
        const std::size_t length = Byte() % (maxLength + 1);
        std::string text;
        for (std::size_t i = 0; i < length && pos_ < size_; ++i) text += static_cast<char>(data_[pos_++]);
        return text;
    }

    // The rest of the input, after whatever a target puts before it.
    void AppendRest(std::vector<std::uint8_t>& bytes)
    {
        bytes.insert(bytes.end(), data_ + pos_, data_ + size_);
        pos_ = size_;
    }

    // The rest of the input becomes the image, as a file of those bytes would.
    void FillImage(FileImage& image) { FillFileImage(image, data_ + pos_, size_ - pos_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The writing side, for the seeds.
class FuzzSeed {
public:
    FuzzSeed& Byte(std::uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    FuzzSeed& Word(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    FuzzSeed& Kind(SoundFileKind kind) { return Byte(static_cast<std::uint8_t>(kind)); }
    FuzzSeed& Text(const std::string& text)
    {
        Byte(static_cast<std::uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    FuzzSeed& File(const std::vector<std::uint8_t>& bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A promise the code under test broke: aborting makes libFuzzer keep the
// input as a finding, like a crash.
inline void Check(bool ok)
{
    if (!ok) std::abort();
}

// The longest file name a choice carries; real names rarely come close.
inline constexpr std::size_t kFuzzNameLength = 40;
