/*
 * Builds one data-set message at the end of the caller's buffer, summing address and data as it
 * goes so the checksum can follow directly.
 */
#include "sound/SysExWriter.h"

#include <array>

void AppendSysExMessage(std::vector<std::uint8_t>& out, int address, std::span<const std::uint8_t> data,
                        std::uint8_t device)
{
    // Bits above the low 21 are dropped; 0x20000 splits into 08 00 00.
    const std::array<std::uint8_t, 3> addr{static_cast<std::uint8_t>((address >> 14) & 0x7F),
                                           static_cast<std::uint8_t>((address >> 7) & 0x7F),
                                           static_cast<std::uint8_t>(address & 0x7F)};
    out.insert(out.end(), {kStartOfExclusive, kRolandId, device, kDFamilyModel, kDataSetCommand});
    out.insert(out.end(), addr.begin(), addr.end());
    unsigned sum = addr[0] + addr[1] + addr[2];
    for (const std::uint8_t b : data) {
        out.push_back(b);
        sum += b;
    }
    // The outer modulo matters when the sum is already a multiple of 128: 08 00 00 plus data 78h
    // gives 0, not 80h, a status byte.
    out.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    out.push_back(0xF7);
}
