#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/CliRun.h"
#include "sound/ToneRecord.h"
#include "viewer/EnvelopePicture.h"
#include "viewer/EnvelopeSvg.h"
#include "viewer/Envelopes.h"

namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> KeysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Tone 3 of a SysEx bank, whose tones lie 266 bytes apart: partial 4 has a
// pitch L1 of +30 and a silent TVA L3 out of range.
ToneBytes BankTone() { return ToneBytes().Name("Bell  \xE9t\xE9").Partial(3, 16, 80).Partial(3, 56, 150); }

}  // namespace

TEST(EnvelopesCommand, JsonGivesEachEnvelopesValuesAndPoints)
{
    TempDir dir;
    const std::string path = dir.Write("bank.syx", SoundFile(SoundFileKind::SysExBank).Tone(3, BankTone()).Bytes());
    const CliResult result = RunTool({"envelopes", path, "3", "--partial", "4", "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line";
    const Json json = Json::parse(result.out);

    EXPECT_EQ(KeysOf(json), (std::vector<std::string>{"kind", "tone", "partial", "address", "emptySlot", "envelopes"}));
    EXPECT_EQ(json["kind"], 4);
    EXPECT_EQ(json["tone"], 3);
    EXPECT_EQ(json["partial"], 4);
    EXPECT_EQ(json["address"], 6186 + 2 * 266);
    EXPECT_EQ(json["emptySlot"], false);

    const Json& envelopes = json["envelopes"];
    ASSERT_EQ(KeysOf(envelopes), (std::vector<std::string>{"pitch", "tvf", "tva"}));
    struct Sizes {
        const char* name;
        std::size_t times, levels, points;
    };
    for (const Sizes& sizes : {Sizes{"pitch", 4, 5, 6}, Sizes{"tvf", 5, 4, 7}, Sizes{"tva", 5, 4, 7}}) {
        SCOPED_TRACE(sizes.name);
        const Json& envelope = envelopes[sizes.name];
        EXPECT_EQ(KeysOf(envelope), (std::vector<std::string>{"times", "levels", "points"}));
        EXPECT_EQ(envelope["times"].size(), sizes.times);
        EXPECT_EQ(envelope["levels"].size(), sizes.levels);
        ASSERT_EQ(envelope["points"].size(), sizes.points);
        for (const char* list : {"times", "levels"})
            for (const Json& value : envelope[list])
                EXPECT_EQ(KeysOf(value), (std::vector<std::string>{"name", "place", "byte", "value", "outOfRange"}));
        for (const Json& point : envelope["points"])
            EXPECT_EQ(KeysOf(point), (std::vector<std::string>{"time", "level", "role", "outOfRange"}));
        EXPECT_EQ(envelope["points"][sizes.points - 2]["role"], "key-off");
    }

    EXPECT_EQ(envelopes["pitch"]["levels"][1],
              (Json{{"name", "L1"}, {"place", 16}, {"byte", 80}, {"value", 30}, {"outOfRange", false}}));
    EXPECT_EQ(envelopes["pitch"]["points"][0],
              (Json{{"time", 0}, {"level", -50}, {"role", "start"}, {"outOfRange", false}}));
    EXPECT_EQ(envelopes["tva"]["levels"][2],
              (Json{{"name", "L3"}, {"place", 56}, {"byte", 150}, {"value", 100}, {"outOfRange", true}}));
    EXPECT_EQ(envelopes["tva"]["points"][3],
              (Json{{"time", 0}, {"level", 100}, {"role", "stage"}, {"outOfRange", true}}));
}

TEST(EnvelopesCommand, SvgIsTheCorePictureOfTheToneShown)
{
    TempDir dir;
    const SoundFile bank = SoundFile(SoundFileKind::SysExBank).Tone(3, BankTone());
    const std::string path = dir.Write("bank.syx", bank.Bytes());
    const std::string svg = (dir.Path() / "bell.svg").string();
    const CliResult result = RunTool({"envelopes", path, "3", "--svg", svg, "--partial", "4"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "") << "nothing to print without --json";

    const ToneSlot slot = BankTone().Bytes();
    const std::string expected = FormatEnvelopeSvg(
        BuildEnvelopePicture(BuildEnvelopes(slot, 3), "Tone 3, \"Bell  \xC3\xA9t\xC3\xA9\", partial 4"));
    const std::vector<std::uint8_t> written = ReadAll(svg);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}
