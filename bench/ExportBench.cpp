#include <benchmark/benchmark.h>

#include "export/MidiFileWriter.h"
#include "export/SysexExport.h"
#include "support/SoundBytes.h"

namespace {

// A full SynthWorks bank: 64 tones, each a little different, and 128 patch
// records in range.
const FileImage& BankImage()
{
    static const auto image = [] {
        SoundFile bank(SoundFileKind::SynthWorksBank);
        for (int n = 1; n <= 64; ++n) {
            ToneBytes tone;
            tone.Name("Tone " + std::to_string(n));
            for (int p = 0; p < 4; ++p) tone.Partial(p, 0x05, static_cast<std::uint8_t>(n + p));
            bank.Tone(n, tone);
        }
        auto result = std::make_unique<FileImage>();
        FillFileImage(*result, bank.Bytes().data(), bank.Bytes().size());
        return result;
    }();
    return *image;
}

ExportChoice WholeBank()
{
    ExportChoice choice;
    for (int n = 1; n <= 64; ++n) choice.tones.push_back(n);
    choice.patches = true;
    return choice;
}

// The export of a whole bank, 64 tones and 128 patches: meant to take well under 2 ms.
void BM_ExportBankAsSyx(benchmark::State& state)
{
    const ExportSource source{BankImage(), SoundFileKind::SynthWorksBank};
    const ExportChoice choice = WholeBank();
    for (auto _ : state) {
        Export result = BuildExport(source, choice);
        benchmark::DoNotOptimize(result.bytes.data());
    }
}
BENCHMARK(BM_ExportBankAsSyx)->Unit(benchmark::kMicrosecond);

void BM_ExportBankAsMid(benchmark::State& state)
{
    const ExportSource source{BankImage(), SoundFileKind::SynthWorksBank};
    const ExportChoice choice = WholeBank();
    for (auto _ : state) {
        Export result = BuildExport(source, choice);
        std::vector<std::uint8_t> midi = BuildMidiFile(result.bytes, result.messageEnds);
        benchmark::DoNotOptimize(midi.data());
    }
}
BENCHMARK(BM_ExportBankAsMid)->Unit(benchmark::kMicrosecond);

}  // namespace
