#include "sound/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include <sys/stat.h>

#include "sound/FileRead.h"

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

std::string ReasonFor(int error) { return std::generic_category().message(error != 0 ? error : EIO); }

// A name nobody else uses, in the target's own folder so that the final
// rename never crosses file systems. "x" makes the open fail rather than
// take over a file that appeared meanwhile.
std::FILE* OpenFreshSibling(const fs::path& target, fs::path& chosen, int& error)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        chosen = target;
        chosen += ".tmp" + std::to_string(random() % 1000000000u);
        errno = 0;
        if (std::FILE* file = std::fopen(chosen.c_str(), "wbx")) return file;
        error = errno;
        if (error != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

std::string CannotCreateFileMessage(const std::string& path, const std::string& reason)
{
    return "Cannot create file \"" + path + "\". " + reason;
}

std::string_view BaseNameOf(std::string_view fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

std::string JoinWithCrLf(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) AppendCrLfLine(text, line);
    return text;
}

void AppendCrLfLine(std::string& text, std::string_view line)
{
    text += line;
    text += "\r\n";
}

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes)
{
    std::error_code ignored;
    // Follow a link to the file it names, even one that does not exist yet:
    // the save must land where the link points, or fail there.
    fs::path target(path);
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ignored); ++hops) {
        const fs::path next = fs::read_symlink(target, ignored);
        if (ignored) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }

    // A name that already is a folder would only fail at the rename, after
    // the whole write; say so at once, as creating it would. A named pipe or
    // a device there is somebody's, and the rename would quietly put a plain
    // file in its place.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (const auto reason = NotARegularFileReason(existing.st_mode)) return CannotCreateFileMessage(path, *reason);
    }

    fs::path temporary;
    int error = 0;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFreshSibling(target, temporary, error));
    if (!file) return CannotCreateFileMessage(path, ReasonFor(error));

    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    written = written && std::fflush(file.get()) == 0;
    error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (written && !closed) error = errno;

    if (written && closed) {
        // The new file keeps the mode the old one had, as an edit in place would.
        const auto old = fs::status(target, ignored);
        if (fs::exists(old)) fs::permissions(temporary, old.permissions(), ignored);
        std::error_code renamed;
        fs::rename(temporary, target, renamed);
        if (!renamed) return std::nullopt;
        error = renamed.value();
    }
    fs::remove(temporary, ignored);
    return CannotCreateFileMessage(path, ReasonFor(error));
}

std::optional<std::string> ReplaceFileMadeFrom(const std::string& source, const std::string& path,
                                               std::string_view bytes)
{
    struct stat sound {};
    struct stat target {};
    if (::stat(source.c_str(), &sound) == 0 && ::stat(path.c_str(), &target) == 0 && sound.st_dev == target.st_dev &&
        sound.st_ino == target.st_ino) {
        return CannotCreateFileMessage(path, "It is the sound file \"" + source +
                                                 "\" the list was made from, which a save must not replace.");
    }
    return ReplaceFile(path, bytes);
}
