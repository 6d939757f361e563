#pragma once

// A complete dump of known memory, sent as the instrument sends it: timbre
// memory and the system area first (1074 bytes in five messages, which puts
// patch 0's name at the patch area's start), then patch and tone memory,
// then the rhythm setup, each in messages of 256 data bytes.

#include <cstdint>
#include <vector>

#include "support/SysexDump.h"

struct KnownMemory {
    BankMemory bank;
    std::vector<std::uint8_t> patches = std::vector<std::uint8_t>(128 * 38, 0);
    std::vector<std::uint8_t> timbres = std::vector<std::uint8_t>(128 * 8, 0);
    std::vector<std::uint8_t> rhythm = std::vector<std::uint8_t>(85 * 4, 0);
    std::vector<std::uint8_t> system = std::vector<std::uint8_t>(50, 0);

    KnownMemory()
    {
        for (int j = 0; j < 128; ++j) {
            std::uint8_t* p = &patches[static_cast<std::size_t>(j) * 38];
            p[2] = 2;  // i01 below, i01 above
            p[4] = 2;
            p[6] = p[7] = 24;
            p[8] = p[9] = 50;
            p[10] = p[11] = 2;
            p[19] = 50;
            p[20] = 80;
            const std::string name = "Patch " + std::to_string(j);
            for (std::size_t k = 0; k < 16; ++k) p[21 + k] = k < name.size() ? static_cast<std::uint8_t>(name[k]) : ' ';
        }
        for (int j = 0; j < 128; ++j) timbres[static_cast<std::size_t>(j) * 8 + 3] = 50;
        for (int k = 0; k < 85; ++k) rhythm[static_cast<std::size_t>(k) * 4 + 2] = 7;
    }

    std::vector<std::uint8_t> Dump() const
    {
        SysexDump dump;
        dump.DataSets(kTimbreMemory.start, timbres, 256);
        dump.DataSets(kSystemArea.start, system, 256);
        dump.DataSets(kPatchMemory.start, patches, 256);
        dump.DataSets(kToneMemory.start, bank.Tones(), 256);
        dump.DataSets(kRhythmSetup.start, rhythm, 256);
        return dump.Bytes();
    }
};
