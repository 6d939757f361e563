// The error check over any file, for every kind, and the error file it
// saves, with any bytes in the file's name.
//
// Input: kind, name (length byte + bytes), then the file's tone area. The
// check reads nothing but the tone slots, so the bytes before the kind's
// first tone are left zero rather than fuzzed: every input byte then lands
// in a tone, and short inputs reach every kind (a SynthWorks bank's tones
// start 9220 bytes in).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "check/ErrorCheck.h"
#include "fuzz/FuzzInput.h"

namespace {

// memchr rather than a loop of our own: this file is instrumented for every
// comparison, and the text runs to hundreds of kilobytes.
std::int64_t LinesIn(const std::string& text)
{
    std::int64_t lines = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
        ++lines;
        ++at;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto image = std::make_unique<FileImage>();

    FuzzInput input(data, size);
    const SoundFileKind kind = input.Kind();
    const std::string fileName = input.Text(kFuzzNameLength);
    const std::size_t toneArea = static_cast<std::size_t>(KindData(kind).dataOffset);
    std::vector<std::uint8_t> bytes(toneArea);
    input.AppendRest(bytes);
    FillFileImage(*image, bytes.data(), bytes.size());

    // The walk the tool takes for the kind: a SysEx bank's tones at their
    // own stride.
    const ErrorCheckResult result = RunErrorCheck(*image, PlanErrorCheck(kind, nullptr));
    // The memo counts its lines from the text; the two must agree.
    Check(LinesIn(result.Text) == result.LineCount);
    Check((result.ErrorCount == 0) == result.Text.empty());

    const std::string file = ErrorFileText(fileName, result);
    Check(file.size() >= result.Text.size());
    ErrorCheckSummary(kind, fileName, result.ErrorCount);
    ErrorsSavedMessage(ErrorFileName(fileName));
    return 0;
}
