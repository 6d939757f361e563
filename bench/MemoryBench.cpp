#include <benchmark/benchmark.h>

#include "memory/FileMemory.h"
#include "memory/MemoryDump.h"

namespace {

// A complete dump grown to 64 KB by the D-20's sequencer area (0C 00 00), as
// a dump with songs in it is: every area the memory reader gathers, and as
// many bytes again that it must step over.
std::vector<std::uint8_t> SixtyFourKilobyteDump()
{
    std::vector<std::uint8_t> bytes = KnownMemory().Dump();
    SysexDump sequencer;
    const std::vector<std::uint8_t> songs(64 * 1024 - bytes.size() - 1000, 0x11);
    sequencer.DataSets(MakeAddress(0x0C, 0x00, 0x00), songs, 256);
    bytes.insert(bytes.end(), sequencer.Bytes().begin(), sequencer.Bytes().end());
    return bytes;
}

void DecodeMemoryOf64KbDump(benchmark::State& state)
{
    const std::vector<std::uint8_t> dump = SixtyFourKilobyteDump();
    auto image = std::make_unique<FileImage>();
    const SysexBankRead read = ReadSysexBank(dump, "big.syx", *image);
    for (auto _ : state) {
        const FileMemory memory = DecodeFileMemory(*image, SoundFileKind::SysExBank, &read);
        benchmark::DoNotOptimize(memory.patches->size());
    }
    state.SetLabel(std::to_string(dump.size()) + " bytes");
}
BENCHMARK(DecodeMemoryOf64KbDump)->Unit(benchmark::kMicrosecond);

}  // namespace
