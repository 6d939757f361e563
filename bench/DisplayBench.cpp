// What a click in the viewer costs before any painting: the file read anew
// into the image and the tone panel worked out from it.

#include <benchmark/benchmark.h>

#include <string>

#include "sound/FileImage.h"
#include "support/SoundBytes.h"
#include "viewer/SemanticVocabulary.h"
#include "viewer/ToneView.h"

namespace {

// A full library whose tones differ, some with out-of-range values, so every
// path of the display runs.
std::string WriteBusyLibrary(const TempDir& dir)
{
    SoundFile library(SoundFileKind::Library);
    for (int n = 1; n <= 1000; ++n) {
        ToneBytes tone;
        tone.Name("Tone " + std::to_string(n));
        for (int p = 0; p < 4; ++p) {
            for (int place = 0; place < 58; ++place)
                tone.Partial(p, place, static_cast<std::uint8_t>((n * 7 + p * 13 + place * 3) % (n % 10 == 0 ? 256 : 97)));
        }
        tone.Semantic({static_cast<std::uint8_t>(n % 256), 0, 3, 0, 0, 0, 0, 255});
        library.Tone(n, tone);
    }
    return dir.Write("busy.lib", library.Bytes());
}

void BM_LoadFileImageAndBuildToneView(benchmark::State& state)
{
    TempDir dir;
    const std::string path = WriteBusyLibrary(dir);
    static FileImage image;
    SemanticVocabulary vocabulary;
    AddBuiltInVocabulary(vocabulary);

    std::int64_t tone = 1;
    for (auto _ : state) {
        if (LoadFileImage(path, image)) state.SkipWithError("cannot read the library");
        const ToneView view = BuildToneView(image, {SoundFileKind::Library, 0, tone, static_cast<int>(tone % 4)}, vocabulary);
        benchmark::DoNotOptimize(view);
        tone = tone % 1000 + 1;
    }
}
BENCHMARK(BM_LoadFileImageAndBuildToneView)->Unit(benchmark::kMicrosecond);

void BM_BuildToneViewOnly(benchmark::State& state)
{
    TempDir dir;
    static FileImage image;
    if (LoadFileImage(WriteBusyLibrary(dir), image)) state.SkipWithError("cannot read the library");
    SemanticVocabulary vocabulary;
    AddBuiltInVocabulary(vocabulary);

    std::int64_t tone = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildToneView(image, {SoundFileKind::Library, 0, tone, 2}, vocabulary));
        tone = tone % 1000 + 1;
    }
}
BENCHMARK(BM_BuildToneViewOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
