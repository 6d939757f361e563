/*
 * Checks how a raw tone slot is read: where its partial blocks start, how its name and checking
 * sum become text, when it counts as empty, and what a read outside the image yields. The name
 * tests build slots through SlotNamed, while the last test fills a whole FileImage and compares
 * every byte that ReadToneSlot returns.
 */
#include "sound/ToneRecord.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// All bytes after the name are zero, so a test sees only the effect of the name and of what it
// sets itself.
ToneSlot SlotNamed(const std::array<std::uint8_t, kToneNameSize>& name)
{
    ToneSlot slot{};
    std::copy(name.begin(), name.end(), slot.begin());
    return slot;
}

}  // namespace

TEST(ToneRecord, PartialBlocksFollowTheFourteenCommonBytes)
{
    // Blocks are 58 bytes apart: 14 + 3 * 58 = 188, and the last one ends at 246, where the
    // checking sum begins.
    EXPECT_EQ(PartialBlockStart(0), 14);
    EXPECT_EQ(PartialBlockStart(1), 72);
    EXPECT_EQ(PartialBlockStart(2), 130);
    EXPECT_EQ(PartialBlockStart(3), 188);
    EXPECT_EQ(PartialBlockStart(3) + kPartialSize, kCheckingSum);
}

TEST(ToneRecord, NameKeepsEveryByteAsOneLatin1CharacterUpToTheFirstNul)
{
    // The name stops at the zero in position 8, so 'q' is dropped, but the two blanks before it
    // stay: eight characters in all.
    const ToneSlot slot = SlotNamed({'A', 233, ' ', 'z', 255, 128, ' ', ' ', 0, 'q'});
    EXPECT_EQ(ToneNameUpToNul(slot), std::string_view("A\xE9 z\xFF\x80  "));
}

TEST(ToneRecord, CheckingSumIsFourUpperCaseHexDigitsByte246First)
{
    EXPECT_EQ(CheckingSumText(10, 255), "0AFF");
    EXPECT_EQ(CheckingSumText(255, 10), "FF0A");
    EXPECT_EQ(CheckingSumText(0, 0), "0000");
    EXPECT_EQ(CheckingSumText(0xAB, 0x01), "AB01");
}

TEST(ToneRecord, OnlyANameOfAllZerosOrAllBlanksMarksAnEmptySlot)
{
    struct Case {
        const char* what;
        std::array<std::uint8_t, kToneNameSize> name;
        bool empty;
    };
    const std::vector<Case> cases{
        {"zeros", {}, true},
        {"blanks", {32, 32, 32, 32, 32, 32, 32, 32, 32, 32}, true},
        {"blanks and zeros mixed", {32, 32, 32, 32, 32, 0, 0, 0, 0, 0}, false},
        {"one letter at the end", {0, 0, 0, 0, 0, 0, 0, 0, 0, 'A'}, false},
        {"five letters then zeros", {'P', 'I', 'A', 'N', 'O', 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToneSlot slot = SlotNamed(c.name);
        slot[kStructure12] = 5;  // the parameters play no part
        EXPECT_EQ(IsEmptySlot(slot), c.empty);
    }
}

TEST(ToneRecord, SlotReadsZeroWhereItLeavesTheImage)
{
    auto image = std::make_unique<FileImage>();
    auto& bytes = image->Bytes();
    // The values run from 1 to 251 and are never 0, so a zero in a slot can only mean a byte
    // outside the image. The period of 251 also makes neighbouring slots differ: byte 0 holds 1
    // and byte 256 holds 6.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    const auto size = static_cast<std::int64_t>(kFileImageSize);

    // Starting at -10, the slot has ten zeros and then the image's first byte. The address 1 << 40
    // would become 0 if it were cut to 32 bits, and the read would then return the first slot.
    const struct {
        const char* what;
        std::int64_t address;
    } cases[] = {
        {"first slot", 0},
        {"last whole slot", size - kToneSlotSize},
        {"running over the end", size - 81},
        {"starting before the image", -10},
        {"wholly past the end", size},
        {"far past the end", std::int64_t{1} << 40},
        {"wholly before the image", -kToneSlotSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToneSlot slot = ReadToneSlot(*image, c.address);
        for (int i = 0; i < kToneSlotSize; ++i) {
            const std::int64_t offset = c.address + i;
            const bool inside = offset >= 0 && offset < size;
            ASSERT_EQ(slot[static_cast<std::size_t>(i)], inside ? bytes[static_cast<std::size_t>(offset)] : 0)
                << "byte " << i;
        }
    }
}
