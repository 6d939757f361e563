#include "sound/FileWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "sound/FileRead.h"
#include "sound/SaveCalls.h"

namespace {

std::string ReasonFor(int error) { return std::generic_category().message(error != 0 ? error : EIO); }

class Fd {
public:
    explicit Fd(int fd = -1) noexcept : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int Get() const noexcept { return fd_; }
    bool Valid() const noexcept { return fd_ >= 0; }

private:
    void Reset() noexcept
    {
        // close() may change errno, which the caller is about to report.
        const int saved = errno;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        errno = saved;
    }
    int fd_;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A name of fixed length, whatever the target's: a target name of up to
// NAME_MAX bytes must be savable, so the temporary name cannot grow from it.
// The leading full stop keeps it out of plain listings for its short life.
std::string FreshTemporaryName()
{
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz234567";
    std::string name = ".tonalyx-";
    std::uint64_t bits = random();
    for (int i = 0; i < 10; ++i, bits >>= 5) name += kLetters[bits & 31];
    return name;
}

// The one named temporary file a save may have on disk, for the signal
// handler. Saves run one at a time, so one is enough; the name is built
// before the handler can run, so the handler only calls unlinkat.
volatile std::sig_atomic_t gTemporaryFolder = -1;
char gTemporaryName[32];
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gEarlierActions[kStopSignals.size()];

void RemoveTemporaryThenStop(int signal)
{
    const int saved = errno;
    if (gTemporaryFolder >= 0) ::unlinkat(gTemporaryFolder, gTemporaryName, 0);
    // With the action the process had before the save (normally the default,
    // which ends it) the signal is raised again; it is blocked in here, so it
    // arrives as this handler returns.
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (kStopSignals[i] == signal) ::sigaction(signal, &gEarlierActions[i], nullptr);
    }
    ::raise(signal);
    errno = saved;
}

// Holds SIGINT, SIGTERM and SIGHUP back while a name is made and handed to
// the handler: a signal between the two would leave the name behind.
class StopSignalsHeld {
public:
    StopSignalsHeld()
    {
        sigset_t stop;
        sigemptyset(&stop);
        for (const int signal : kStopSignals) sigaddset(&stop, signal);
        ::pthread_sigmask(SIG_BLOCK, &stop, &earlier_);
    }
    ~StopSignalsHeld()
    {
        const int saved = errno;
        ::pthread_sigmask(SIG_SETMASK, &earlier_, nullptr);
        errno = saved;
    }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t earlier_{};
};

// A temporary file with a name: removed when the save ends, however it ends,
// and by SIGINT, SIGTERM or SIGHUP meanwhile. Made with the stop signals held,
// once the name exists.
class NamedTemporary {
public:
    NamedTemporary(int folder, const std::string& name) : folder_(folder)
    {
        std::memcpy(gTemporaryName, name.c_str(), name.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        gTemporaryFolder = folder;

        struct sigaction action {};
        action.sa_handler = RemoveTemporaryThenStop;
        sigemptyset(&action.sa_mask);
        for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
        for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
            struct sigaction earlier {};
            ::sigaction(kStopSignals[i], nullptr, &earlier);
            // A signal the process ignores (as under nohup) stays ignored:
            // it would otherwise end the process it never ended before.
            installed_[i] = (earlier.sa_flags & SA_SIGINFO) != 0 || earlier.sa_handler != SIG_IGN;
            if (!installed_[i]) continue;
            gEarlierActions[i] = earlier;
            ::sigaction(kStopSignals[i], &action, nullptr);
        }
    }
    ~NamedTemporary()
    {
        const int saved = errno;
        if (!kept_) ::unlinkat(folder_, gTemporaryName, 0);
        for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
            if (installed_[i]) ::sigaction(kStopSignals[i], &gEarlierActions[i], nullptr);
        }
        gTemporaryFolder = -1;
        errno = saved;
    }
    NamedTemporary(const NamedTemporary&) = delete;
    NamedTemporary& operator=(const NamedTemporary&) = delete;

    const char* Name() const { return gTemporaryName; }
    void Keep() { kept_ = true; }  // it has its final name now

private:
    int folder_;
    bool kept_ = false;
    std::array<bool, kStopSignals.size()> installed_{};
};

// A file the save made through a dangling link, removed again unless the
// save ends well: a failed save leaves no empty file where the link points.
class MadeBySave {
public:
    void Set(int folder, std::string name)
    {
        folder_ = folder;
        name_ = std::move(name);
    }
    void Keep() { folder_ = -1; }
    ~MadeBySave()
    {
        const int saved = errno;
        if (folder_ >= 0) ::unlinkat(folder_, name_.c_str(), 0);
        errno = saved;
    }

private:
    int folder_ = -1;
    std::string name_;
};

// Where a save lands: the folder the file is or will be in, its name there,
// and for a file already there, its identity and an open way to write it.
struct Target {
    Fd folder;
    std::string name;
    std::optional<struct stat> existing;
    Fd writable;
};

std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The path by which the kernel reached an open file, links resolved.
std::optional<std::string> KernelPathOf(int fd)
{
    char link[40];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string resolved(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link, resolved.data(), resolved.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= resolved.size() || resolved[0] != '/') return std::nullopt;
    resolved.resize(static_cast<std::size_t>(length));
    return resolved;
}

std::optional<std::string> SparedReason(const struct stat& target, const std::string& source,
                                        const std::vector<std::string>& inputs)
{
    const auto isTarget = [&target](const std::string& input) {
        struct stat info {};
        return !input.empty() && ::stat(input.c_str(), &info) == 0 && SameFile(info, target);
    };
    if (isTarget(source)) {
        return "It is the sound file \"" + source + "\" the list was made from, which a save must not replace.";
    }
    for (const std::string& input : inputs) {
        if (isTarget(input)) return "It is the file \"" + input + "\" this run also reads, which a save must not replace.";
    }
    return std::nullopt;
}

bool WriteAll(const SaveCalls& calls, int fd, std::string_view bytes, int& error)
{
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteAllAt(const SaveCalls& calls, int fd, std::string_view bytes, int& error)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = calls.pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    if (calls.ftruncate(fd, offset) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// An unnamed file gets its name. /proc lets any user do it; without /proc
// only a process allowed to read any file may.
int LinkUnnamed(const SaveCalls& calls, int fd, int folder, const char* name)
{
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (calls.linkat(AT_FDCWD, proc, folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return -1;
    return calls.linkat(fd, "", folder, name, AT_EMPTY_PATH);
}

// Finds where `path` leads, or gives the reason it leads nowhere a save may go.
std::optional<std::string> Locate(const SaveCalls& calls, const std::string& path, const std::string& source,
                                  const std::vector<std::string>& inputs, Target& target, MadeBySave& made)
{
    // The kernel follows a symbolic link here, as any program's open does:
    // its protection of links in shared sticky folders applies, and a loop
    // fails with its own reason.
    Fd found(::open(path.c_str(), O_PATH | O_CLOEXEC));
    bool madeNow = false;
    if (!found.Valid()) {
        if (errno != ENOENT) return ReasonFor(errno);
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // A link to a file still to be made: the kernel makes it where
            // the link points, and the save then replaces that empty file.
            found = Fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
            if (!found.Valid()) return ReasonFor(errno);
            madeNow = true;
        }
    }

    if (!found.Valid()) {
        const auto [folder, name] = SplitPath(path);
        target.folder = Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!target.folder.Valid()) return ReasonFor(errno);
        target.name = name;
        return std::nullopt;
    }

    struct stat info {};
    if (::fstat(found.Get(), &info) != 0) return ReasonFor(errno);
    // A folder would only fail at the rename, after the whole write; a named
    // pipe or a device is somebody's, and a rename would quietly put a plain
    // file in its place.
    if (auto reason = NotARegularFileReason(info.st_mode)) return reason;
    if (auto reason = SparedReason(info, source, inputs)) return reason;

    // The folder the kernel found the file in, and its name there. Opened
    // again by that name without following a link, it must be the same
    // file, or the path changed under the save.
    const auto [folder, name] = SplitPath(KernelPathOf(found.Get()).value_or(path));
    target.folder = Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!target.folder.Valid()) return ReasonFor(errno);
    target.name = name;
    if (madeNow) made.Set(target.folder.Get(), target.name);

    // Opening it for writing asks the kernel the question a plain write
    // would: a file the user may not write is refused, not renamed over.
    target.writable =
        Fd(calls.openat(target.folder.Get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (!target.writable.Valid()) return ReasonFor(errno);
    struct stat again {};
    if (::fstat(target.writable.Get(), &again) != 0) return ReasonFor(errno);
    if (!SameFile(again, info)) return std::string("It was replaced by another file during the save.");
    target.existing = info;
    return std::nullopt;
}

// The folder takes no new file, or will not let this user replace a file
// in it (a shared folder with the sticky bit), yet the file itself may be
// written: writing it in place is then the only save there is. That gives
// up the all-or-nothing replace, as the one file changes where it stands:
// a reader may meet half a list, and a crash part way leaves one. After a
// failed write the old bytes are put back, as far as they can be read.
std::optional<std::string> WriteInPlace(const SaveCalls& calls, const Target& target, std::string_view bytes)
{
    std::string old;
    bool haveOld = false;
    if (Fd reader(::openat(target.folder.Get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        reader.Valid()) {
        struct stat info {};
        if (::fstat(reader.Get(), &info) == 0 && SameFile(info, *target.existing)) {
            old.resize(static_cast<std::size_t>(info.st_size));
            std::size_t count = 0;
            while (count < old.size()) {
                const ssize_t got = ::read(reader.Get(), old.data() + count, old.size() - count);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                count += static_cast<std::size_t>(got);
            }
            haveOld = count == old.size();
        }
    }

    int error = 0;
    if (WriteAllAt(calls, target.writable.Get(), bytes, error)) return std::nullopt;
    int ignored = 0;
    if (haveOld) WriteAllAt(calls, target.writable.Get(), old, ignored);
    return ReasonFor(error);
}

std::optional<std::string> Save(const SaveCalls& calls, const std::string& path, std::string_view bytes,
                                const std::string& source, const std::vector<std::string>& inputs)
{
    Target target;
    MadeBySave made;
    if (auto reason = Locate(calls, path, source, inputs, target, made)) return reason;
    const int folder = target.folder.Get();

    // An unnamed file: whatever ends the process, even SIGKILL or a crash,
    // nothing is left behind. File systems without it get a named one.
    Fd temporary(calls.openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const bool unnamed = temporary.Valid();
    std::optional<NamedTemporary> named;
    if (!unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 100 && !temporary.Valid(); ++attempt) {
            const std::string name = FreshTemporaryName();
            const StopSignalsHeld held;
            // Readable by the user alone until it takes the old file's mode:
            // a private list must not be readable in the meantime.
            const mode_t mode = target.existing ? 0600 : 0666;
            temporary =
                Fd(calls.openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
            if (temporary.Valid()) named.emplace(folder, name);
            if (!temporary.Valid() && errno != EEXIST) break;
        }
    }
    if (!temporary.Valid()) {
        const int error = errno;
        if ((error == EACCES || error == EPERM) && target.existing) {
            auto reason = WriteInPlace(calls, target, bytes);
            if (!reason) made.Keep();
            return reason;
        }
        return ReasonFor(error);
    }

    int error = 0;
    if (!WriteAll(calls, temporary.Get(), bytes, error)) return ReasonFor(error);

    if (target.existing) {
        // The new file keeps the old one's owner where the user may give it
        // (root may), and its mode, as an edit in place would.
        struct stat mine {};
        if (::fstat(temporary.Get(), &mine) == 0 &&
            (mine.st_uid != target.existing->st_uid || mine.st_gid != target.existing->st_gid)) {
            if (::fchown(temporary.Get(), target.existing->st_uid, target.existing->st_gid) != 0) {
                // Not allowed: the user's own file it stays.
            }
        }
        if (calls.fchmod(temporary.Get(), target.existing->st_mode & 07777) != 0) return ReasonFor(errno);
    }

    if (unnamed && !target.existing) {
        // A new name: linkat makes it in one step, and fails rather than
        // replace a file that appeared meanwhile.
        if (LinkUnnamed(calls, temporary.Get(), folder, target.name.c_str()) != 0) return ReasonFor(errno);
        made.Keep();
        return std::nullopt;
    }
    if (unnamed) {
        // linkat never replaces a name: the file gets a short name of its
        // own first, which one rename then moves over the old file.
        for (int attempt = 0; attempt < 100 && !named; ++attempt) {
            const std::string name = FreshTemporaryName();
            const StopSignalsHeld held;
            if (LinkUnnamed(calls, temporary.Get(), folder, name.c_str()) == 0) {
                named.emplace(folder, name);
            } else if (errno != EEXIST) {
                return ReasonFor(errno);
            }
        }
        if (!named) return ReasonFor(EEXIST);
    }

    if (calls.renameat(folder, named->Name(), folder, target.name.c_str()) != 0) {
        error = errno;
        if ((error == EACCES || error == EPERM) && target.existing) {
            named.reset();
            auto reason = WriteInPlace(calls, target, bytes);
            if (!reason) made.Keep();
            return reason;
        }
        return ReasonFor(error);
    }
    named->Keep();
    made.Keep();
    return std::nullopt;
}

}  // namespace

const SaveCalls& SystemSaveCalls()
{
    static const SaveCalls calls{
        [](int folder, const char* name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); },
        [](int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); },
        [](int fd, const void* bytes, size_t count, off_t offset) { return ::pwrite(fd, bytes, count, offset); },
        [](int fd, off_t length) { return ::ftruncate(fd, length); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return ::linkat(fromFolder, from, toFolder, to, flags);
        },
        [](int fromFolder, const char* from, int toFolder, const char* to) {
            return ::renameat(fromFolder, from, toFolder, to);
        },
    };
    return calls;
}

std::optional<std::string> ReplaceFileThrough(const SaveCalls& calls, const std::string& source,
                                              const std::vector<std::string>& inputs, const std::string& path,
                                              std::string_view bytes)
{
    if (auto reason = Save(calls, path, bytes, source, inputs)) return CannotCreateFileMessage(path, *reason);
    return std::nullopt;
}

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
    return ReplaceFileThrough(SystemSaveCalls(), "", {}, path, bytes);
}

std::optional<std::string> ReplaceFileMadeFrom(const std::string& source, const std::string& path,
                                               std::string_view bytes)
{
    return ReplaceFileThrough(SystemSaveCalls(), source, {}, path, bytes);
}

std::optional<std::string> ReplaceFileMadeFrom(const std::string& source, const std::vector<std::string>& inputs,
                                               const std::string& path, std::string_view bytes)
{
    return ReplaceFileThrough(SystemSaveCalls(), source, inputs, path, bytes);
}
