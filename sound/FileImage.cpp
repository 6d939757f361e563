#include "sound/FileImage.h"

#include <algorithm>
#include <variant>

#include "sound/FileRead.h"

namespace {

// The file's first `count` bytes are in place; whatever an earlier file left
// behind them must not show through.
void ClearBehind(FileImage& image, std::size_t count)
{
    auto& bytes = image.Bytes();
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(count), bytes.end(), std::uint8_t{0});
}

}  // namespace

std::optional<std::string> LoadFileImage(const std::string& path, FileImage& image)
{
    auto& bytes = image.Bytes();
    const auto read = ReadFileStart(path, bytes.data(), bytes.size());
    if (const auto* message = std::get_if<std::string>(&read)) return *message;

    ClearBehind(image, std::get<std::size_t>(read));
    return std::nullopt;
}

void FillFileImage(FileImage& image, const std::uint8_t* data, std::size_t size)
{
    const std::size_t count = std::min(size, kFileImageSize);
    if (count > 0) std::copy(data, data + count, image.Bytes().begin());
    ClearBehind(image, count);
}
