#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "cli/ShelfOutput.h"
#include "sound/Latin1.h"

namespace {

// What `write` puts out through a buffer of its own, flushed.
template <typename Write>
std::string Written(Write write)
{
    std::ostringstream stream;
    {
        OutputBuffer out(stream);
        write(out);
    }
    return stream.str();
}

}  // namespace

// Every Latin-1 byte, in a short name and in one longer than the buffer,
// written on each path the writer has, against what `tone --json` prints.
TEST(ShelfOutput, JsonStringsAreEscapedAsToneJsonEscapesThem)
{
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const std::string huge = std::string(OutputBuffer::kCapacity, '"') + every;
    for (const std::string& latin1 : {every, huge}) {
        SCOPED_TRACE(latin1.size());
        const std::string expected = nlohmann::json(Latin1ToUtf8(latin1)).dump();
        EXPECT_EQ(Written([&](OutputBuffer& out) { AppendJsonLatin1(out, latin1); }), expected);
        EXPECT_EQ(Written([&](OutputBuffer& out) { JsonWriter(out, false).Latin1(latin1); }), expected);
        EXPECT_EQ(Written([&](OutputBuffer& out) {
                      JsonWriter(out, false).Flat({JsonWriter::Member::Latin1("name", latin1)});
                  }),
                  "{\"name\":" + expected + "}");
        EXPECT_EQ(Written([&](OutputBuffer& out) { AppendJsonString(out, Latin1ToUtf8(latin1)); }), expected);
    }

    // Paths may hold bytes that are not UTF-8: each such byte becomes U+FFFD.
    EXPECT_EQ(Written([](OutputBuffer& out) { AppendJsonString(out, "Fl\xC3\xB6te\xFF\xC3/\x1F"); }),
              "\"Fl\xC3\xB6te\xEF\xBF\xBD\xEF\xBF\xBD/\\u001f\"");
}

// A flat object reads as the same object written member by member, on one
// line and indented, among other members.
TEST(ShelfOutput, AFlatObjectIsLaidOutAsAnyObject)
{
    using Member = JsonWriter::Member;
    for (const bool indent : {false, true}) {
        const auto write = [indent](bool flat) {
            return Written([&](OutputBuffer& out) {
                JsonWriter json(out, indent);
                json.BeginArray();
                for (int i = 0; i < 2; ++i) {
                    if (flat) {
                        json.Flat({Member::Number("tone", -i), Member::String("file", "a\"b"), Member::Latin1("name", "\xE9"),
                                   Member::Json("raw", "[1,2]")});
                    } else {
                        json.BeginObject().Key("tone").Number(-i).Key("file").String("a\"b").Key("name").Latin1("\xE9");
                        json.Key("raw").Raw("[1,2]").EndObject();
                    }
                }
                if (flat) {
                    json.Flat({});
                } else {
                    json.BeginObject().EndObject();
                }
                json.EndArray();
            });
        };
        SCOPED_TRACE(indent);
        EXPECT_EQ(write(true), write(false));
        EXPECT_EQ(nlohmann::json::parse(write(true))[1], nlohmann::json({{"tone", -1}, {"file", "a\"b"}, {"name", "\xC3\xA9"}, {"raw", {1, 2}}}));
    }
}
