// The tool's whole command line: the input, split at NUL bytes, is the
// argument vector. The run happens in a scratch folder holding small files
// of every kind, and an argument that could name anything outside it (a '/'
// or "..") is refused before the run, so that `--save` never writes
// anywhere else. Files a run wrote are removed again; a run that changed
// one of the files it was given is a fault: the tool must never damage them.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/SoundBytes.h"

namespace fs = std::filesystem;

namespace {

// More arguments add nothing but time: every file named is read in full.
constexpr std::size_t kMostArguments = 12;

struct Stamp {
    ino_t inode;
    off_t size;
    std::int64_t modified;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        std::cerr << "scratch file gone: " << path << '\n';
        std::abort();
    }
    return {info.st_ino, info.st_size,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

std::vector<std::uint8_t> SemFile()
{
    std::vector<std::uint8_t> bytes(255 * 18, ' ');
    for (int r = 0; r < 255; ++r) {
        const std::string word = "Word " + std::to_string(255 - r);
        std::copy(word.begin(), word.end(), bytes.begin() + r * 18);
        bytes[static_cast<std::size_t>(r * 18 + 17)] = static_cast<std::uint8_t>(255 - r);
    }
    return bytes;
}

// A few tones, one of them damaged, and patch names, in a file of `kind`.
std::vector<std::uint8_t> Sounds(SoundFileKind kind)
{
    SoundFile file(kind);
    file.Tone(1, ToneBytes().Name("Brass 1").Semantic({1, 2, 0, 0, 0, 0, 0, 242}));
    file.Tone(2, ToneBytes().Name("Bad Tone").Partial(1, 0, 0xFF).Byte(10, 9));
    file.Tone(64, ToneBytes().Name("Last\xE9"));
    if (const auto patches = KindData(kind).patchAreaOffset) {
        for (std::size_t i = 0; i < 16; ++i) file.At(static_cast<std::size_t>(*patches) + i, 'P');
        file.At(static_cast<std::size_t>(*patches) + 40, 0xF7);
    }
    return file.Bytes();
}

class Scratch {
public:
    Scratch()
    {
        std::string name = (fs::temp_directory_path() / "tonalyx-fuzz-cli-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        folder_ = name;
        Write(folder_ / "a.lib", Sounds(SoundFileKind::Library));
        Write(folder_ / "b.snd", Sounds(SoundFileKind::SynthWorksBank));
        Write(folder_ / "c.d10", Sounds(SoundFileKind::CagedArtsBank));
        Write(folder_ / "d.syx", Sounds(SoundFileKind::SysExBank));
        Write(folder_ / "B\xC3\xA4nk 2.SND", Sounds(SoundFileKind::SynthWorksBank));
        Write(folder_ / "x.txt", Sounds(SoundFileKind::Library));  // a library under a list's name
        Write(folder_ / "w.sem", SemFile());
        Write(folder_ / "short.lib", {0x41});
        Write(folder_ / "empty.d10", {});
        fs::create_directory(folder_ / "dir.lib");
        for (const auto& entry : fs::directory_iterator(folder_)) given_[entry.path()] = StampOf(entry.path());
    }

    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The tool takes its files from the current folder; the fuzzer reads
    // its corpus by paths relative to the one it started in.
    int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const
    {
        const fs::path home = fs::current_path();
        fs::current_path(folder_);
        const int code = RunCli(args, out, err);
        fs::current_path(home);
        return code;
    }

    // Removes what the run wrote; stops on any change to what it was given.
    void Restore() const
    {
        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const auto given = given_.find(entry.path());
            if (given == given_.end()) {
                written.push_back(entry.path());
            } else if (!(StampOf(entry.path()) == given->second)) {
                std::cerr << "the run changed " << entry.path() << '\n';
                std::abort();
            }
        }
        for (const fs::path& path : written) fs::remove_all(path);
        for (const auto& [path, stamp] : given_) StampOf(path);  // none removed
    }

private:
    fs::path folder_;
    std::map<fs::path, Stamp> given_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;

    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (args.size() == kMostArguments) return 0;
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    for (const std::string& arg : args) {
        if (arg.find('/') != std::string::npos || arg.find("..") != std::string::npos) return 0;
    }

    std::ostringstream out;
    std::ostringstream err;
    const int code = scratch.Run(args, out, err);
    if (code < 0 || code > 2) std::abort();
    // Every stop is one line on stderr.
    if (code == 2 && err.str().empty()) std::abort();
    scratch.Restore();
    return 0;
}
