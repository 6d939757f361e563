/*
 * Checks the conversion of Latin-1 bytes to UTF-8, and the printable form that writes control
 * codes as \\x and two hex digits.
 */
#include "sound/Latin1.h"

#include <gtest/gtest.h>

TEST(Latin1Test, EveryByteBecomesItsOwnCodePoint)
{
    struct Case {
        std::string latin1;
        std::string utf8;
    };
    // From 80h up a byte becomes two: E9h gives C0h | 3 = C3h and 80h | 29h = A9h. The edges of
    // both lead bytes are covered.
    const Case cases[] = {
        {"", ""},
        {"Piano 1 ", "Piano 1 "},
        {"\x7F", "\x7F"},
        {"\x80", "\xC2\x80"},
        {"\xBF", "\xC2\xBF"},
        {"\xC0", "\xC3\x80"},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\xFF", "\xC3\xBF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8) << c.latin1;
}

TEST(Latin1Test, PrintableFormEscapesControlCodesOnly)
{
    EXPECT_EQ(Latin1ToPrintableUtf8("\x1B[31mX"), "\\x1B[31mX");
    EXPECT_EQ(Latin1ToPrintableUtf8(std::string("\0\x1F\x7F\x85\x9F", 5)), "\\x00\\x1F\\x7F\\x85\\x9F");
    // No-break space and everything above it are letters, not controls.
    EXPECT_EQ(Latin1ToPrintableUtf8("\xA0\xE9 ~"), "\xC2\xA0\xC3\xA9 ~");
}
