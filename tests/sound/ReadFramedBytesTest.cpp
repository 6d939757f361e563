#include "sound/ReadFramedBytes.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kStart = 1153;
constexpr std::uint8_t kChecksum = 0x35;
// What lies between two messages' data besides the checksum: F7h and the next message's eight leading bytes.
const std::vector<std::uint8_t> kBoundary{0xF7, 0xF0, 0x41, 0x10, 0x16, 0x12, 0x02, 0x00, 0x00};

class ReadFramedBytesTest : public testing::Test {
protected:
    std::unique_ptr<FileImage> image = std::make_unique<FileImage>();
    std::int64_t cursor = kStart;

    void Put(const std::vector<std::uint8_t>& bytes)
    {
        for (std::uint8_t b : bytes) image->Bytes()[static_cast<std::size_t>(cursor++)] = b;
    }
    void PutText(const std::string& text) { Put(std::vector<std::uint8_t>(text.begin(), text.end())); }
    // Ends the current message after its last data byte and starts the next one.
    void Boundary()
    {
        Put({kChecksum});
        Put(kBoundary);
    }

    std::string Read(std::size_t count, std::int64_t start = kStart) const
    {
        const auto bytes = ReadFramedBytes(*image, start, count);
        EXPECT_EQ(bytes.size(), count);
        return {bytes.begin(), bytes.end()};
    }
};

}  // namespace

TEST_F(ReadFramedBytesTest, ReadsStraightOnWhereNoMessageEnds)
{
    PutText("PATCH NAME 0123456789");
    EXPECT_EQ(Read(21), "PATCH NAME 0123456789");
    EXPECT_EQ(Read(0), "");
}

TEST_F(ReadFramedBytesTest, StepsOverABoundaryInTheMiddleOfAName)
{
    PutText("PATC");
    Boundary();
    PutText("H NAME 01");
    EXPECT_EQ(Read(13), "PATCH NAME 01");
}

TEST_F(ReadFramedBytesTest, StepsOverTwoBoundariesAndKeepsBothSteps)
{
    PutText("AB");
    Boundary();
    PutText("CDE");
    Boundary();
    PutText("FGHIJ");
    EXPECT_EQ(Read(10), "ABCDEFGHIJ");
}

TEST_F(ReadFramedBytesTest, StepsOverABoundaryAtPositionZero)
{
    // The area starts on the F7h itself. Position 0 moves on by 10 like any
    // other, past the byte that would have been position -1's.
    Put(kBoundary);
    PutText("-NAME");
    EXPECT_EQ(Read(4), "NAME");
}

TEST_F(ReadFramedBytesTest, DoesNotTestTheByteTakenAfterAStep)
{
    PutText("AB");
    Boundary();
    // Position 3 finds F7h at its old place and takes the byte 10 further on,
    // which is F7h as well: it is taken as data, with no second step.
    Put({'C'});
    Put({0xF7});
    PutText("DE");
    const auto bytes = ReadFramedBytes(*image, kStart, 5);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'A', 'B', 'C', 0xF7, 'D'}));
}

TEST_F(ReadFramedBytesTest, ReadsZeroPastTheImageWhateverTheSteps)
{
    const auto size = static_cast<std::int64_t>(kFileImageSize);
    image->Bytes()[kFileImageSize - 1] = 0xF7;
    const auto bytes = ReadFramedBytes(*image, size - 2, 4);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>(4, 0)));
}
