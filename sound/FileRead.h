#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The file's name with its extension, without the folder.
std::string_view FileNameOf(std::string_view path);

// The folder part of a path with its trailing separator; "" for a bare name.
std::string_view FolderOf(std::string_view path);

// "Cannot open file "<path>". <reason>", the reason in the system's words.
std::string CannotOpenFileMessage(const std::string& path, const std::string& reason);

// Reads up to `size` bytes from the start of the file into `buffer` and gives
// how many came. A file that cannot be opened, or whose first read fails (a
// folder opens on POSIX but cannot be read), gives the message to show
// instead, and then nothing was written to `buffer`. A read that fails after
// some bytes counts as a short file.
std::variant<std::size_t, std::string> ReadFileStart(const std::string& path, std::uint8_t* buffer, std::size_t size);
