#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/SysExReader.h"

// Roland DT1 (data set) messages, as a SysEx bank file holds them:
// F0 41 <device 10> <model 16> 12 <address, 3 x 7 bits> <data> <checksum> F7.
// The viewer only reads such files; the demo files, the tests, the fuzz seeds
// and the benchmarks build theirs with this one writer.

inline constexpr std::size_t kSysExLeadingBytes = 8;  // F0 up to the address
inline constexpr std::size_t kSysExTrailingBytes = 2;  // checksum, F7

// An address of three 7-bit bytes as one number, so adding a byte count
// carries into the next byte as the instrument's own addresses do.
constexpr int SysExAddress(int high, int middle, int low) { return (high << 14) | (middle << 7) | low; }

// Where tone n (1-based) of the tone memory lies: 08 <2(n-1)> 00, 256 bytes each.
constexpr int SysExToneAddress(int toneNumber) { return SysExAddress(0x08, 2 * (toneNumber - 1), 0); }

// Appends one message. The checksum makes the address and data bytes sum to
// a multiple of 128. Data bytes are written as given, 80h and above too, so
// that tests can build damaged banks. Device 10h is the instrument's own
// unit number 17, the one a dump of it carries unless the user changed it.
void AppendSysExMessage(std::vector<std::uint8_t>& out, int address, std::span<const std::uint8_t> data,
                        std::uint8_t device = 0x10);
