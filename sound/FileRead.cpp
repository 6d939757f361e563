#include "sound/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

std::string ReasonFor(int error)
{
    return std::generic_category().message(error != 0 ? error : EIO);
}

}  // namespace

std::string CannotOpenFileMessage(const std::string& path, const std::string& reason)
{
    return "Cannot open file \"" + path + "\". " + reason;
}

std::variant<std::size_t, std::string> ReadFileStart(const std::string& path, std::uint8_t* buffer, std::size_t size)
{
    if (path.empty()) return CannotOpenFileMessage(path, ReasonFor(ENOENT));

    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return CannotOpenFileMessage(path, ReasonFor(errno));

    std::size_t count = 0;
    while (count < size) {
        errno = 0;
        const std::size_t got = std::fread(buffer + count, 1, size - count, file.get());
        count += got;
        if (got == 0) {
            if (count == 0 && std::ferror(file.get())) return CannotOpenFileMessage(path, ReasonFor(errno));
            break;
        }
    }
    return count;
}

std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path)
{
    return path.substr(0, path.size() - FileNameOf(path).size());
}
