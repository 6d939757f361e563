#pragma once

// Roland data-set (DT1) messages of the D-family: model 16h, shared by the
// D-10, D-20, D-110 and MT-32.
//
//   F0 41 dev 16 12 a1 a2 a3 data... sum F7

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

inline constexpr std::uint8_t kStartOfExclusive = 0xF0;
inline constexpr std::uint8_t kRolandId = 0x41;
inline constexpr std::uint8_t kDFamilyModel = 0x16;
inline constexpr std::uint8_t kDataSetCommand = 0x12;

// Three 7-bit address bytes as one number: a1 * 128^2 + a2 * 128 + a3. Data
// byte i of a message lies at its address + i in this arithmetic, which is
// how the instrument steps from 08 00 7F to 08 01 00.
using SevenBitAddress = std::uint32_t;

constexpr SevenBitAddress MakeAddress(std::uint8_t a1, std::uint8_t a2, std::uint8_t a3)
{
    return static_cast<SevenBitAddress>(a1) << 14 | static_cast<SevenBitAddress>(a2) << 7 | a3;
}

// "08 02 00": the three bytes, as the instrument's documentation writes them.
std::string FormatAddress(SevenBitAddress address);

struct DataSetMessage {
    std::size_t offset = 0;      // of its F0, in the bytes scanned
    std::uint8_t device = 0;
    SevenBitAddress address = 0;  // address bytes a message was cut before read as 0
    std::size_t dataOffset = 0;
    std::size_t dataLength = 0;
    // Cut short: another status byte or the end came before its F7, or its
    // F7 came before its address and checksum. It then has no checksum, and
    // its data are the bytes after the address up to the cut.
    bool complete = false;
    std::uint8_t sum = 0;          // the checksum byte it carries (complete only)
    std::uint8_t expectedSum = 0;  // the one that makes address + data + sum = 0 mod 128

    bool ChecksumHolds() const { return complete && sum == expectedSum; }
};

struct SysexCounts {
    std::size_t messages = 0;         // data-set messages of the D-family
    std::size_t skippedMessages = 0;  // other makers, models and commands
    std::size_t skippedBytes = 0;     // bytes outside any message
};

// Hands every D-family data-set message to `visit`, in order, and counts what
// it skips. A message ends at F7 or at the next status byte, so every byte is
// looked at once and nothing a broken message holds can swallow the next one.
// A message cut before its command byte cannot be told from another maker's
// and counts as skipped.
SysexCounts ScanDataSetMessages(std::span<const std::uint8_t> bytes,
                                const std::function<void(const DataSetMessage&)>& visit);
