#include "lists/ListFile.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "lists/PatchList.h"
#include "lists/SoundList.h"
#include "sound/FileWrite.h"

TEST(ListFile, NameIsTheBaseNameWithTheListsEnding)
{
    struct Case {
        std::string libName;
        bool patchList;
        std::string fileName;
    };
    const Case cases[] = {
        {"Strings.lib", false, "Strings.txt"},
        {"a.b.syx", false, "a.b.txt"},  // only the part from the last full stop goes
        {"a.b.syx", true, "a.b_patch.txt"},
        {"BANK", false, "BANK.txt"},  // no full stop: the whole name stays
        {"BANK", true, "BANK_patch.txt"},
        {"bank.", false, "bank.txt"},
        {"Fl\xF6te.D10", true, "Fl\xF6te_patch.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(ListFileName(c.libName, c.patchList), c.fileName) << c.libName;
}

TEST(ListFile, SavedMessageBeginsAlikeForBothLists)
{
    EXPECT_EQ(ListSavedMessage("a.b.txt"), "Sound list was saved to file \"a.b.txt\" .");
    EXPECT_EQ(ListSavedMessage("a.b_patch.txt"), "Sound list was saved to file \"a.b_patch.txt\" .");
}

TEST(ListFile, BothListsEndWithABlankLineSoTheFileEndsWithTwoLineEnds)
{
    const auto image = std::make_unique<FileImage>();
    const std::string sounds = JoinWithCrLf(BuildSoundList(*image, SoundFileKind::SysExBank, 6186, "d.syx"));
    const std::string patches = JoinWithCrLf(BuildPatchList(*image, SoundFileKind::SysExBank, "d.syx"));
    const std::string soundTitle = std::string(16, ' ') + "d.syx sound list" + std::string(15, ' ');
    EXPECT_EQ(sounds.substr(0, soundTitle.size() + 5), soundTitle + "\r\n\r\n ");
    EXPECT_EQ(sounds.size(), soundTitle.size() + 16 * (4 * 9 + 4 + 3 * 7) + 19 * 2);
    EXPECT_EQ(sounds.substr(sounds.size() - 13), std::string(9, ' ') + "\r\n\r\n");
    EXPECT_EQ(patches.substr(patches.size() - 20), std::string(16, ' ') + "\r\n\r\n");
}
