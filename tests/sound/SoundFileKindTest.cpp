#include "sound/SoundFileKind.h"

#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

TEST(SoundFileKind, EachKindKnowsWhereItsTonesAndPatchesLie)
{
    struct Case {
        SoundFileKind kind;
        std::string_view name;
        std::string_view extension;
        int tones;
        std::int64_t dataOffset;
        int toneSlot;
        std::optional<std::int64_t> patches;
    };
    const Case cases[] = {
        {SoundFileKind::Library, "SynthWorks library", "lib", 1000, 0, 256, std::nullopt},
        {SoundFileKind::SynthWorksBank, "SynthWorks sound bank", "snd", 64, 9220, 256, 1049},
        {SoundFileKind::CagedArtsBank, "Caged Art's sound bank", "d10", 64, 0, 256, 24597},
        {SoundFileKind::SysExBank, "SysEx sound bank", "syx", 64, 6186, 266, 1153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundFileKindData& data = KindData(c.kind);
        EXPECT_EQ(data.kind, c.kind);
        EXPECT_EQ(data.name, c.name);
        EXPECT_EQ(data.extension, c.extension);
        EXPECT_EQ(data.toneCount, c.tones);
        EXPECT_EQ(data.dataOffset, c.dataOffset);
        EXPECT_EQ(data.toneSlot, c.toneSlot);
        EXPECT_EQ(data.patchAreaOffset, c.patches);
    }
}

TEST(SoundFileKind, NoKindAndUnknownNumbersHaveNoTones)
{
    for (int number : {0, -1, 5, 99}) {
        SCOPED_TRACE(testing::Message() << "number " << number);
        const SoundFileKindData& data = KindData(static_cast<SoundFileKind>(number));
        EXPECT_EQ(data.kind, SoundFileKind::None);
        EXPECT_EQ(data.toneCount, 0);
        EXPECT_EQ(data.dataOffset, 0);
        EXPECT_EQ(data.toneSlot, 256);
        EXPECT_FALSE(data.patchAreaOffset.has_value());
    }
}

TEST(SoundFileKind, NumbersZeroToFourAreKinds)
{
    for (int number = 0; number <= 4; ++number)
        EXPECT_EQ(KindFromNumber(number), static_cast<SoundFileKind>(number)) << number;
    for (int number : {-1, 5, 256}) EXPECT_FALSE(KindFromNumber(number).has_value()) << number;
}

TEST(SoundFileKind, ExtensionOfTheFileNameNamesTheKindInAnyCase)
{
    struct Case {
        std::string_view path;
        std::optional<SoundFileKind> kind;
    };
    const std::vector<Case> cases{
        {"sounds.lib", SoundFileKind::Library},
        {"/home/me/SOUNDS.LIB", SoundFileKind::Library},
        {"bank.Snd", SoundFileKind::SynthWorksBank},
        {"dir/bank.d10", SoundFileKind::CagedArtsBank},
        {"dump.SyX", SoundFileKind::SysExBank},
        {"factory.mid", SoundFileKind::SysExBank},
        {"FACTORY.MiD", SoundFileKind::SysExBank},
        {"song.midi", std::nullopt},
        {"sounds.lib.bak", std::nullopt},
        {"old.lib/readme", std::nullopt},
        {"sounds", std::nullopt},
        {"sounds.", std::nullopt},
        {"sounds.sem", std::nullopt},
        {"sounds.libx", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KindFromExtension(c.path), c.kind) << "path \"" << c.path << '"';
}

TEST(SoundFileKind, ExtensionWordMustMatchWholly)
{
    EXPECT_EQ(KindFromExtensionWord("lib"), SoundFileKind::Library);
    EXPECT_EQ(KindFromExtensionWord("SND"), SoundFileKind::SynthWorksBank);
    EXPECT_EQ(KindFromExtensionWord("D10"), SoundFileKind::CagedArtsBank);
    EXPECT_EQ(KindFromExtensionWord("sYx"), SoundFileKind::SysExBank);
    for (std::string_view word : {"", ".lib", "lib ", "li", "d1o"}) EXPECT_FALSE(KindFromExtensionWord(word)) << word;
}
