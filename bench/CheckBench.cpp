// What the error check costs at its worst: a library of 0xFF bytes, where
// every rule fails on every tone (216,000 entries, 648,000 lines), against a
// library with no errors; the save of the worst list; and the whole tool run
// on it, process start included.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "check/ErrorCheck.h"
#include "io/FileWrite.h"
#include "sound/ToneRecord.h"
#include "support/SoundBytes.h"

extern char** environ;

namespace {

std::unique_ptr<FileImage> AllDamagedImage()
{
    auto image = std::make_unique<FileImage>();
    image->Bytes().fill(0xFF);
    return image;
}

// Every tested byte at its limit: each comparison runs, none fails.
std::unique_ptr<FileImage> AllValidImage()
{
    ToneBytes tone;
    tone.Name("Valid Tone");
    for (const ErrorRule& rule : ErrorRules()) {
        if (rule.common) {
            tone.Byte(rule.offset, rule.limit);
            continue;
        }
        for (int p = 0; p < kPartialCount; ++p) tone.Partial(p, rule.offset, rule.limit);
    }
    auto image = std::make_unique<FileImage>();
    for (int t = 0; t < 1000; ++t)
        std::copy(tone.Bytes().begin(), tone.Bytes().end(), image->Bytes().begin() + t * kToneSlotSize);
    return image;
}

void BM_RunErrorCheckAllDamaged(benchmark::State& state)
{
    const auto image = AllDamagedImage();
    for (auto _ : state) {
        const ErrorCheckResult result = RunErrorCheck(*image, PlanErrorCheck(SoundFileKind::Library, nullptr));
        if (result.ErrorCount != 216000) state.SkipWithError("not every rule failed");
        benchmark::DoNotOptimize(result.Text.data());
    }
}
BENCHMARK(BM_RunErrorCheckAllDamaged)->Unit(benchmark::kMillisecond);

void BM_RunErrorCheckAllValid(benchmark::State& state)
{
    const auto image = AllValidImage();
    for (auto _ : state) {
        const ErrorCheckResult result = RunErrorCheck(*image, PlanErrorCheck(SoundFileKind::Library, nullptr));
        if (result.ErrorCount != 0) state.SkipWithError("a valid tone failed");
        benchmark::DoNotOptimize(result.Text.data());
    }
}
BENCHMARK(BM_RunErrorCheckAllValid)->Unit(benchmark::kMicrosecond);

void BM_SaveAllDamagedErrorList(benchmark::State& state)
{
    const ErrorCheckResult result = RunErrorCheck(*AllDamagedImage(), PlanErrorCheck(SoundFileKind::Library, nullptr));
    TempDir dir;
    const std::string path = (dir.Path() / ErrorFileName("damaged.lib")).string();
    for (auto _ : state) {
        if (ReplaceFile(path, ErrorFileText("damaged.lib", result))) state.SkipWithError("cannot write the error file");
    }
}
BENCHMARK(BM_SaveAllDamagedErrorList)->Unit(benchmark::kMillisecond)->UseRealTime();

// `tonalyx-cli check --save` on the worst library, its list to /dev/null.
void BM_ToolCheckAndSaveAllDamaged(benchmark::State& state)
{
    TempDir dir;
    const std::string library = dir.Write("damaged.lib", std::vector<std::uint8_t>(256000, 0xFF));
    std::vector<std::string> args{TONALYX_CLI_PATH, "check", "--save", library};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start tonalyx-cli");
            break;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) state.SkipWithError("tonalyx-cli did not report errors");
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_ToolCheckAndSaveAllDamaged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
