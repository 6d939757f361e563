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

std::string Bytes(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path.string());
    return std::string(bytes.begin(), bytes.end());
}

std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(BaseNameOf, DropsOnlyTheLastFullStopAndWhatFollows)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BANK.SND", "BANK"}, {"my.bank.snd", "my.bank"}, {"a.b.syx", "a.b"},
        {"NoDot", "NoDot"},   {"trailing.", "trailing"},  {".hidden", ""},
    };
    for (const auto& [name, base] : cases) EXPECT_EQ(BaseNameOf(name), base) << name;
}

TEST(JoinWithCrLf, EndsEveryLineWithCrLfSoATrailingBlankLineGivesTwo)
{
    EXPECT_EQ(JoinWithCrLf({"title", "", "row", ""}), "title\r\n\r\nrow\r\n\r\n");
    EXPECT_EQ(JoinWithCrLf({}), "");
}

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOneWhole)
{
    TempDir dir;
    const fs::path target = dir.Path() / "list.txt";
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
    ASSERT_EQ(ReplaceFile(link.string(), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Bytes(real), "new");

    // A link into a folder that is gone fails there; the link stays a link.
    const fs::path dangling = dir.Path() / "dangling.txt";
    fs::create_symlink(dir.Path() / "gone" / "x.txt", dangling);
    const auto message = ReplaceFile(dangling.string(), "data");
    ASSERT_TRUE(message.has_value());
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
    EXPECT_EQ(EntriesIn(dir.Path()), 3u);
}

TEST(ReplaceFile, AWriteThatFailsPartWayKeepsTheOldFileWholeAndLeavesNothingBeside)
{
    TempDir dir;
    const fs::path target = dir.Path() / "list.txt";
    std::ofstream(target) << "old list";
    std::optional<std::string> message;
    {
        FileSizeLimit limit(16);
        message = ReplaceFile(target.string(), std::string(1000, 'x'));
    }
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "Cannot create file \"" + target.string() + "\". File too large");
    EXPECT_EQ(Bytes(target), "old list");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace
