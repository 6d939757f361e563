// The shelf commands over generated shelves of 1,000, 5,000 and 10,000 banks
// (30,000 bytes each: 300 MB at the top), read from a warm cache; and every
// command's output path against a plain copy of the same bytes.
//
// Each run is the whole tool as a user starts it, process start included.
// The tool's peak resident memory is reported as the counter max_rss_MB, so
// that its growth with the number of files shows beside the time, and its
// processor time as cpu_ms, which other work on a shared machine does not
// inflate as it does the real time.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sound/ToneRecord.h"
#include "support/SoundBytes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 1000;
constexpr int kFolders = 10;
constexpr std::size_t kBankSize = 30000;

constexpr const char* kNames[] = {"Strings", "Fat Brass", "Pad", "Bells", "Piano", "Organ", "Bass", "Lead",
                                  "Choir", "Flute", "Sweep", "Harp"};

// Five base-36 digits: names that differ from bank to bank.
std::string Code(int value)
{
    std::string code(5, '0');
    for (int i = 4; i >= 0; --i, value /= 36) code[static_cast<std::size_t>(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
    return code;
}

// One bank of the shelf, as collectors' banks are: most tones are the bank's
// own, one bank in ten is a copy of one of ten others, and tone 1 of every
// bank is an "INIT TONE" of its own data, so that both sections of dupes
// have groups to print.
SoundFile ShelfBank(int index, SoundFileKind kind)
{
    const int seed = index % 10 == 0 ? index % 100 : index;
    SoundFile bank(kind);
    for (int n = 1; n <= 64; ++n) {
        ToneBytes tone;
        const std::string name =
            n == 1 ? "INIT TONE" : std::string(kNames[(seed + n) % 12]).substr(0, 3) + " " + Code(seed * 64 + n);
        tone.Name((name + "          ").substr(0, 10));
        for (int p = 0; p < kPartialCount; ++p)
            for (int place = 0; place < 58; ++place)
                tone.Partial(p, place, static_cast<std::uint8_t>((seed * 31 + n * 7 + p * 13 + place) % 100));
        bank.Tone(n, tone);
    }
    if (kind != SoundFileKind::SysExBank) {
        const auto patches = static_cast<std::size_t>(*KindData(kind).patchAreaOffset);
        for (std::size_t j = 0; j < 128; ++j) {
            const std::string name = std::string(kNames[(static_cast<std::size_t>(seed) + j) % 12]) + " patch";
            for (std::size_t i = 0; i < 16; ++i)
                bank.At(patches + 38 * j + i, static_cast<std::uint8_t>(i < name.size() ? name[i] : ' '));
        }
    }
    return bank.Size(kBankSize);
}

// Generated once per run, removed at exit: kFolders folders of
// kFilesPerFolder banks of three kinds.
class Shelf {
public:
    static const Shelf& Get()
    {
        static const Shelf shelf;
        return shelf;
    }

    std::vector<std::string> Folders(int files) const
    {
        std::vector<std::string> folders;
        for (int f = 0; f < files / kFilesPerFolder; ++f) folders.push_back((dir_.Path() / ("part" + std::to_string(f))).string());
        return folders;
    }

    const TempDir& Dir() const { return dir_; }

private:
    Shelf()
    {
        constexpr SoundFileKind kKinds[] = {SoundFileKind::CagedArtsBank, SoundFileKind::SynthWorksBank,
                                            SoundFileKind::SysExBank};
        constexpr const char* kExtensions[] = {".d10", ".snd", ".syx"};
        for (int f = 0; f < kFolders; ++f) {
            const fs::path folder = dir_.Path() / ("part" + std::to_string(f));
            fs::create_directories(folder / "sub");
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const int index = f * kFilesPerFolder + i;
                const std::size_t k = static_cast<std::size_t>(index % 3);
                const std::string name = (i % 2 ? "sub/bank" : "bank") + std::to_string(index) + kExtensions[k];
                const SoundFile bank = ShelfBank(index, kKinds[k]);
                const auto& bytes = bank.Bytes();
                std::ofstream((folder / name).string(), std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
        }
    }

    TempDir dir_;
};

struct Run {
    bool ok;
    int exitCode;
    long maxRssKb;
    double cpuSeconds;  // user and system: what the run costs on a machine nobody else uses
};

// The program with its stdout to `sink` (created or emptied) and its stderr
// to /dev/null; waits for it.
Run Spawn(std::vector<std::string> args, const std::string& sink)
{
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sink.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return {false, -1, 0, 0};
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss,
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void RunTool(benchmark::State& state, std::vector<std::string> args, int expectedCode, const std::string& sink)
{
    args.insert(args.begin(), TONALYX_CLI_PATH);
    long maxRss = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Run run = Spawn(args, sink);
        if (!run.ok || run.exitCode != expectedCode) {
            state.SkipWithError("tonalyx-cli did not end as expected");
            break;
        }
        maxRss = std::max(maxRss, run.maxRssKb);
        cpu += run.cpuSeconds;
    }
    state.counters["max_rss_MB"] = static_cast<double>(maxRss) / 1024.0;
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["out_MB"] = static_cast<double>(fs::file_size(sink)) / 1e6;
}

std::string Sink(const std::string& name) { return (Shelf::Get().Dir().Path() / name).string(); }

// ---- scale: find and dupes over 1,000 / 5,000 / 10,000 banks ----

void BM_FindOverShelf(benchmark::State& state)
{
    std::vector<std::string> args{"find", "fat*"};
    for (const std::string& folder : Shelf::Get().Folders(static_cast<int>(state.range(0)))) args.push_back(folder);
    RunTool(state, args, 0, Sink("find.out"));
}
BENCHMARK(BM_FindOverShelf)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DupesOverShelf(benchmark::State& state)
{
    std::vector<std::string> args{"dupes"};
    for (const std::string& folder : Shelf::Get().Folders(static_cast<int>(state.range(0)))) args.push_back(folder);
    RunTool(state, args, 0, Sink("dupes.out"));
}
BENCHMARK(BM_DupesOverShelf)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- output paths: each command at a large output, then `cat` writing
// the very bytes it wrote into the same kind of sink ----

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
};

const std::vector<OutputCase>& OutputCases()
{
    static const std::vector<OutputCase> cases = [] {
        const Shelf& shelf = Shelf::Get();
        const TempDir& dir = shelf.Dir();
        // Every rule fails on every tone: 216,000 entries, 16.8 MB.
        const std::string damaged = dir.Write("damaged.lib", std::vector<std::uint8_t>(256000, 0xFF));
        SoundFile library(SoundFileKind::Library);
        for (int n = 1; n <= 1000; ++n) {
            ToneBytes tone;
            tone.Name("Tone " + std::to_string(n));
            for (int p = 0; p < kPartialCount; ++p)
                for (int place = 0; place < 58; ++place) tone.Partial(p, place, static_cast<std::uint8_t>((n + place) % 90));
            library.Tone(n, tone);
        }
        const std::string full = dir.Write("full.lib", library.Bytes());
        const std::string part = shelf.Folders(1000).front();
        return std::vector<OutputCase>{
            {"check", {"check", damaged}, 1},
            {"find", {"find", "*", part}, 0},
            {"dupes", {"dupes", part, part}, 0},  // every tone twice
            {"diff", {"diff", full, damaged}, 1},
            {"dump", {"dump", full}, 0},
            {"dump --json", {"dump", full, "--json"}, 0},
        };
    }();
    return cases;
}

void BM_CommandOutput(benchmark::State& state)
{
    const OutputCase& c = OutputCases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    RunTool(state, c.args, c.exitCode, Sink("command.out"));
}

// What writing the same bytes costs: the command's output, made once, copied
// by cat(1) into the same sink.
void BM_CatSameBytes(benchmark::State& state)
{
    const OutputCase& c = OutputCases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    const std::string bytes = Sink("expected.out");
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), TONALYX_CLI_PATH);
    if (Spawn(args, bytes).exitCode != c.exitCode) state.SkipWithError("tonalyx-cli did not end as expected");
    double cpu = 0;
    for (auto _ : state) {
        const Run run = Spawn({"/bin/cat", bytes}, Sink("cat.out"));
        if (!run.ok) state.SkipWithError("cannot run cat");
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["out_MB"] = static_cast<double>(fs::file_size(bytes)) / 1e6;
}

void OutputArgs(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < 6; ++i) b->Arg(i);
}
BENCHMARK(BM_CommandOutput)->Apply(OutputArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatSameBytes)->Apply(OutputArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
