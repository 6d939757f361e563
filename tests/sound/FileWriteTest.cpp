/*
 * Checks how a text file is saved: the helpers that shape its name and lines, then ReplaceFile,
 * which puts new content in place of a file, and ReplaceFileMadeFrom, which also refuses to write
 * over the sound file the content came from. A save returns nullopt on success and otherwise a
 * message with the path and the reason. After failures the tests look at the disk as well as the
 * message, since the old content must survive and no extra entry may stay in the folder.
 */
#include "sound/FileWrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/SoundBytes.h"

namespace fs = std::filesystem;

namespace {

// Returned as a string so that it compares directly with the text given to the save, zero bytes
// included.
std::string Bytes(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path.string());
    return std::string(bytes.begin(), bytes.end());
}

// Counts hidden names too, so a leftover temporary file shows whatever it is called; the iterator
// itself leaves out \".\" and \"..\".
std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(BaseNameOf, DropsOnlyTheLastFullStopAndWhatFollows)
{
    // In \".hidden\" the only full stop is the first character, so nothing is left of the name.
    const std::pair<const char*, const char*> cases[] = {
        {"BANK.SND", "BANK"}, {"my.bank.snd", "my.bank"}, {"a.b.syx", "a.b"},
        {"NoDot", "NoDot"},   {"trailing.", "trailing"},  {".hidden", ""},
    };
    for (const auto& [name, base] : cases) EXPECT_EQ(BaseNameOf(name), base) << name;
}

TEST(JoinWithCrLf, EndsEveryLineWithCrLfSoATrailingBlankLineGivesTwo)
{
    // Four lines give four CR LF pairs, the last two side by side; no lines at all give no bytes.
    EXPECT_EQ(JoinWithCrLf({"title", "", "row", ""}), "title\r\n\r\nrow\r\n\r\n");
    EXPECT_EQ(JoinWithCrLf({}), "");
}

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOneWhole)
{
    TempDir dir;
    const fs::path target = dir.Path() / "list.txt";
    // The length 9 is given because the text ends in a zero byte, at which a plain C string would
    // stop. CR LF, E9h and the zero must reach the disk unchanged.
    ASSERT_EQ(ReplaceFile(target.string(), std::string("first\r\n\xE9\0", 9)), std::nullopt);
    EXPECT_EQ(Bytes(target), std::string("first\r\n\xE9\0", 9));

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(ReplaceFile(target.string(), "second"), std::nullopt);
    EXPECT_EQ(Bytes(target), "second");
    // The replacement keeps the old file's mode, and nothing is left beside it.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(ReplaceFile, WritesThroughASymbolicLink)
{
    TempDir dir;
    const fs::path real = dir.Path() / "real.txt";
    const fs::path link = dir.Path() / "link.txt";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    // Renaming a new file over the link's own name would replace the link and leave real.txt with
    // \"old\"; the two checks below tell these outcomes apart.
    ASSERT_EQ(ReplaceFile(link.string(), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Bytes(real), "new");

    // A link into a folder that is gone fails there; the link stays a link.
    const fs::path dangling = dir.Path() / "dangling.txt";
    fs::create_symlink(dir.Path() / "gone" / "x.txt", dangling);
    const auto message = ReplaceFile(dangling.string(), "data");
    ASSERT_TRUE(message.has_value());
    // The message names the link, as the caller gave it, and not the path it points to.
    EXPECT_EQ(*message, "Cannot create file \"" + dangling.string() + "\". No such file or directory");
    EXPECT_TRUE(fs::is_symlink(dangling));
}

TEST(ReplaceFile, AFileThatCannotBeCreatedIsNamedWithTheReasonAndNothingChanges)
{
    TempDir dir;
    const fs::path plain = dir.Path() / "plain";
    std::ofstream(plain) << "kept";
    const fs::path folder = dir.Path() / "folder.txt";
    fs::create_directory(folder);
    // Nothing reads from this pipe, so a save that opened it for writing in blocking mode would
    // hang here instead of failing.
    const fs::path pipe = dir.Path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        fs::path target;
        const char* reason;
    };
    // Failures that hold for root too.
    const Case cases[] = {
        {dir.Path() / "missing" / "x.txt", "No such file or directory"},
        {plain / "x.txt", "Not a directory"},
        {folder, "Is a directory"},
        // Renamed over, somebody's pipe would become a plain file.
        {pipe, "Is a named pipe, not a regular file"},
    };
    for (const Case& c : cases) {
        const auto message = ReplaceFile(c.target.string(), "data");
        ASSERT_TRUE(message.has_value()) << c.target;
        EXPECT_EQ(*message, "Cannot create file \"" + c.target.string() + "\". " + c.reason);
    }
    EXPECT_EQ(Bytes(plain), "kept");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // Just plain, folder.txt and pipe.txt: neither a temporary file nor the folder \"missing\" has
    // been made.
    EXPECT_EQ(EntriesIn(dir.Path()), 3u);
}

TEST(ReplaceFile, AWriteThatFailsPartWayKeepsTheOldFileWholeAndLeavesNothingBeside)
{
    TempDir dir;
    const fs::path target = dir.Path() / "list.txt";
    std::ofstream(target) << "old list";
    std::optional<std::string> message;
    {
        // The limit object lives only for this block, so the save alone runs under it. The 1000
        // bytes exceed the 16 allowed, which makes the write fail after the save has begun.
        FileSizeLimit limit(16);
        message = ReplaceFile(target.string(), std::string(1000, 'x'));
    }
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "Cannot create file \"" + target.string() + "\". File too large");
    EXPECT_EQ(Bytes(target), "old list");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace

// The sound list of "x.txt" is named "x.txt": saving it must not put the list
// in the sound file's place, whichever name reaches that file.
TEST(ReplaceFileMadeFrom, RefusesTheSoundFileItselfAndWritesAnyOtherFile)
{
    TempDir dir;
    const fs::path sound = dir.Path() / "x.txt";
    std::ofstream(sound) << "sound bytes";
    fs::create_symlink(sound, dir.Path() / "symbolic.txt");
    fs::create_hard_link(sound, dir.Path() / "hard.txt");

    // The hard link is a second name of the same file with nothing to resolve, so comparing
    // resolved paths would miss it; the identity of the file itself has to be compared.
    for (const char* name : {"x.txt", "symbolic.txt", "hard.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir.Path() / name).string();
        const auto message = ReplaceFileMadeFrom(sound.string(), path, "list");
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->rfind("Cannot create file \"" + path + "\". It is the sound file \"" + sound.string(), 0), 0u)
            << *message;
        EXPECT_EQ(Bytes(sound), "sound bytes");
    }
    EXPECT_EQ(EntriesIn(dir.Path()), 3u);

    // Another file, a new one, and a sound file that is gone are written as ever.
    const fs::path other = dir.Path() / "other.txt";
    // This file already exists and has different content, so the refusal above must depend on
    // which file is the target, not on whether one is there.
    std::ofstream(other) << "old list";
    EXPECT_EQ(ReplaceFileMadeFrom(sound.string(), other.string(), "list"), std::nullopt);
    EXPECT_EQ(Bytes(other), "list");
    EXPECT_EQ(ReplaceFileMadeFrom(sound.string(), (dir.Path() / "new.txt").string(), "new"), std::nullopt);
    EXPECT_EQ(ReplaceFileMadeFrom((dir.Path() / "gone.lib").string(), other.string(), "again"), std::nullopt);
    EXPECT_EQ(Bytes(other), "again");
    EXPECT_EQ(Bytes(sound), "sound bytes");
}
