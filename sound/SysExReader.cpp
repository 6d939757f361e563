#include "sound/SysExReader.h"

#include "sound/ReadFramedBytes.h"

namespace {

constexpr bool IsStatus(std::uint8_t byte) { return byte >= 0x80; }

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Body: the bytes between F0 and the message's end, without either.
DataSetMessage ReadDataSet(std::span<const std::uint8_t> body, std::size_t offset, bool endedByF7)
{
    constexpr std::size_t kHeader = 4;   // 41 dev 16 12
    constexpr std::size_t kAddress = 3;
    DataSetMessage message;
    message.offset = offset;
    message.device = body[1];
    std::uint8_t address[kAddress] = {0, 0, 0};
    for (std::size_t i = 0; i < kAddress && kHeader + i < body.size(); ++i) address[i] = body[kHeader + i];
    message.address = MakeAddress(address[0], address[1], address[2]);

    const std::size_t afterAddress = kHeader + kAddress;
    message.complete = endedByF7 && body.size() > afterAddress;
    message.dataOffset = offset + 1 + afterAddress;
    if (body.size() <= afterAddress) {
        message.dataOffset = offset + 1 + body.size();
        return message;
    }
    message.dataLength = body.size() - afterAddress - (message.complete ? 1 : 0);
    if (message.complete) {
        unsigned total = static_cast<unsigned>(address[0]) + address[1] + address[2];
        for (std::size_t i = 0; i < message.dataLength; ++i) total += body[afterAddress + i];
        message.sum = body.back();
        message.expectedSum = static_cast<std::uint8_t>((128 - total % 128) % 128);
    }
    return message;
}

}  // namespace

std::string FormatAddress(SevenBitAddress address)
{
    std::string text;
    for (const int shift : {14, 7, 0}) {
        const unsigned byte = address >> shift & 0x7F;
        if (!text.empty()) text += ' ';
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

SysexCounts ScanDataSetMessages(std::span<const std::uint8_t> bytes,
                                const std::function<void(const DataSetMessage&)>& visit)
{
    SysexCounts counts;
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        if (bytes[at] != kStartOfExclusive) {
            ++counts.skippedBytes;
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < size && !IsStatus(bytes[end])) ++end;
        const bool endedByF7 = end < size && bytes[end] == kEndOfExclusive;
        const std::span<const std::uint8_t> body = bytes.subspan(at + 1, end - at - 1);

        if (body.size() >= 4 && body[0] == kRolandId && body[2] == kDFamilyModel && body[3] == kDataSetCommand) {
            ++counts.messages;
            visit(ReadDataSet(body, at, endedByF7));
        } else {
            ++counts.skippedMessages;
        }
        // The status byte that cut a message short starts whatever comes next.
        at = endedByF7 ? end + 1 : end;
    }
    return counts;
}
