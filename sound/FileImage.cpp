#include "sound/FileImage.h"

#include <algorithm>
#include <variant>

#include "sound/FileRead.h"

std::optional<std::string> LoadFileImage(const std::string& path, FileImage& image)
{
    auto& bytes = image.Bytes();
    const auto read = ReadFileStart(path, bytes.data(), bytes.size());
    if (const auto* message = std::get_if<std::string>(&read)) return *message;

    const std::size_t count = std::get<std::size_t>(read);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(count), bytes.end(), std::uint8_t{0});
    return std::nullopt;
}
