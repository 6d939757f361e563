// Saves that fail, or are stopped, at each of their steps: the old file must
// stay whole and nothing may be left beside it.

#include "sound/SaveCalls.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "sound/FileWrite.h"
#include "support/FolderSnapshot.h"
#include "support/SoundBytes.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path.string());
    return std::string(bytes.begin(), bytes.end());
}

bool MakesAFile(int flags) { return (flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0; }

// How the test shapes the save: the calls below read these, as plain
// function pointers cannot hold them.
struct Script {
    bool noUnnamedFiles = false;  // as on a file system without O_TMPFILE
    bool folderShut = false;      // the folder takes no new file: the save goes in place
    int failAt = 0;               // the call, counted from 1, that fails with EIO
    int calls = 0;
};
Script gScript;

bool Shaped(int flags, int& result)
{
    if (MakesAFile(flags) && gScript.folderShut) {
        errno = EACCES;
        result = -1;
        return true;
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && gScript.noUnnamedFiles) {
        errno = EOPNOTSUPP;
        result = -1;
        return true;
    }
    return false;
}

bool Fails()
{
    if (++gScript.calls != gScript.failAt) return false;
    errno = EIO;
    return true;
}

// Every call that changes the disk may fail. A write goes five bytes at a
// time, so that a failure can fall inside the file.
SaveCalls FaultyCalls()
{
    SaveCalls calls{};
    calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
        int result = 0;
        if (Shaped(flags, result)) return result;
        return Fails() ? -1 : ::openat(folder, name, flags, mode);
    };
    calls.write = [](int fd, const void* bytes, size_t count) -> ssize_t {
        return Fails() ? -1 : ::write(fd, bytes, std::min<size_t>(count, 5));
    };
    calls.pwrite = [](int fd, const void* bytes, size_t count, off_t offset) -> ssize_t {
        return Fails() ? -1 : ::pwrite(fd, bytes, std::min<size_t>(count, 5), offset);
    };
    calls.ftruncate = [](int fd, off_t length) { return Fails() ? -1 : ::ftruncate(fd, length); };
    calls.fchmod = [](int fd, mode_t mode) { return Fails() ? -1 : ::fchmod(fd, mode); };
    calls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
        return Fails() ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
    };
    calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
        return Fails() ? -1 : ::renameat(fromFolder, from, toFolder, to);
    };
    return calls;
}

}  // namespace

TEST(ReplaceFileThrough, EveryCallThatFailsLeavesTheOldFileWholeAndNothingBeside)
{
    struct Way {
        const char* what;
        bool noUnnamedFiles;
        bool folderShut;
    };
    const Way ways[] = {
        {"unnamed temporary file", false, false},
        {"named temporary file", true, false},
        {"in place", false, true},
    };
    struct Target {
        const char* what;
        const char* name;
        bool exists;
    };
    const Target targets[] = {
        {"an old file", "list.txt", true},
        {"a new file", "new.txt", false},
        {"a link to a file still to be made", "link.txt", false},
    };
    const std::string saved = "the new list, long enough for several writes\r\n";
    for (const Way& way : ways) {
        for (const Target& target : targets) {
            if (way.folderShut && !target.exists) continue;  // nowhere to write: it simply fails
            int failAt = 1;
            for (; failAt < 200; ++failAt) {
                SCOPED_TRACE(testing::Message() << way.what << ", " << target.what << ", call " << failAt << " fails");
                TempDir dir;
                dir.Write("list.txt", {'o', 'l', 'd', '\r', '\n'});
                fs::create_symlink("made.txt", dir.Path() / "link.txt");
                const std::string path = (dir.Path() / target.name).string();
                const FolderSnapshot before = SnapshotOf(dir.Path());

                gScript = {way.noUnnamedFiles, way.folderShut, failAt, 0};
                const auto message = ReplaceFileThrough(FaultyCalls(), "", {}, path, saved);
                if (gScript.calls < failAt) {
                    // Every call has had its turn to fail; this one went through.
                    EXPECT_EQ(message, std::nullopt);
                    EXPECT_EQ(Bytes(path), saved);
                    break;
                }
                EXPECT_EQ(message, "Cannot create file \"" + path + "\". Input/output error");
                EXPECT_EQ(SnapshotOf(dir.Path()), before);
            }
            EXPECT_GT(failAt, 5) << way.what << ", " << target.what;
            EXPECT_LT(failAt, 200) << way.what << ", " << target.what;
        }
    }
    gScript = {};
}

namespace {

// A save in a child process, held at one step until a signal stops it.
enum class Step { Write, Rename };
struct Hold {
    bool noUnnamedFiles;
    Step step;
    int ready;  // the pipe that tells the parent the save is held
    int writes;
};
Hold gHold;

[[noreturn]] void HoldHere()
{
    const char held = 1;
    if (::write(gHold.ready, &held, 1) != 1) ::_exit(5);
    for (;;) ::pause();
}

SaveCalls HeldCalls()
{
    SaveCalls calls = SystemSaveCalls();
    calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE && gHold.noUnnamedFiles) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return ::openat(folder, name, flags, mode);
    };
    // Held half way through the file: the first write puts down a part.
    calls.write = [](int fd, const void* bytes, size_t count) -> ssize_t {
        if (gHold.step == Step::Write && gHold.writes++ == 1) HoldHere();
        return ::write(fd, bytes, std::min<size_t>(count, 1 << 20));
    };
    calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
        if (gHold.step == Step::Rename) HoldHere();
        return ::renameat(fromFolder, from, toFolder, to);
    };
    return calls;
}

}  // namespace

TEST(ReplaceFileThrough, ASaveStoppedByASignalLeavesNoTemporaryFile)
{
    struct Case {
        const char* what;
        bool noUnnamedFiles;
        Step step;
        int signal;
    };
    const Case cases[] = {
        {"named, writing, SIGTERM", true, Step::Write, SIGTERM},
        {"named, writing, SIGINT", true, Step::Write, SIGINT},
        {"named, writing, SIGHUP", true, Step::Write, SIGHUP},
        {"named, renaming, SIGTERM", true, Step::Rename, SIGTERM},
        // The unnamed file has a short name only for its rename.
        {"unnamed, renaming, SIGINT", false, Step::Rename, SIGINT},
        {"unnamed, writing, SIGKILL", false, Step::Write, SIGKILL},
    };
    std::string list;
    for (int line = 0; list.size() < (8u << 20); ++line) list += "Tone # " + std::to_string(line) + "  has ERROR\r\n";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("err-big.txt", {'o', 'l', 'd', '\r', '\n'});
        const std::string path = (dir.Path() / "err-big.txt").string();
        const FolderSnapshot before = SnapshotOf(dir.Path());

        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            gHold = {c.noUnnamedFiles, c.step, ready[1], 0};
            ReplaceFileThrough(HeldCalls(), "", {}, path, list);
            ::_exit(6);  // never held: the parent sees the wrong end
        }
        ::close(ready[1]);
        char held = 0;
        const bool wasHeld = ::read(ready[0], &held, 1) == 1;
        ::close(ready[0]);
        ::kill(child, c.signal);
        int status = 0;
        ::waitpid(child, &status, 0);

        ASSERT_TRUE(wasHeld);
        // Raised again with its default action: the process ends by the signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(SnapshotOf(dir.Path()), before);
    }
}
