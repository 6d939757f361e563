#pragma once

// Every entry under a folder with its type, mode and content, to show that a
// run left the disk as it was.

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/SoundBytes.h"

// A file's bytes as a string, for comparing with what a save should write.
inline std::string FileText(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path.string());
    return std::string(bytes.begin(), bytes.end());
}

// How many entries a folder holds: a save leaves no stray file behind.
inline std::size_t EntriesIn(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

struct SnapshotEntry {
    std::filesystem::file_type type{};
    std::filesystem::perms perms{};
    std::size_t size = 0;
    std::size_t contentHash = 0;  // a 10 MB file must not print whole when it differs

    bool operator==(const SnapshotEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SnapshotEntry& entry)
{
    return out << "{type " << static_cast<int>(entry.type) << ", mode " << std::oct
               << static_cast<unsigned>(entry.perms) << std::dec << ", " << entry.size << " bytes, hash "
               << entry.contentHash << "}";
}

// Keyed by the path relative to the folder. Links are not followed and named
// pipes are not opened: only a regular file's bytes are read.
using FolderSnapshot = std::map<std::string, SnapshotEntry>;

inline FolderSnapshot SnapshotOf(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    FolderSnapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        SnapshotEntry item{status.type(), status.permissions()};
        if (status.type() == fs::file_type::regular) {
            const std::vector<std::uint8_t> bytes = ReadAll(entry.path().string());
            item.size = bytes.size();
            item.contentHash = std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        // lexically: fs::relative resolves links, which would file a link
        // under its target's name and throw on a loop of links.
        snapshot[entry.path().lexically_relative(folder).string()] = item;
    }
    return snapshot;
}

// The snapshot without the entries a run was meant to write.
inline FolderSnapshot Without(FolderSnapshot snapshot, const std::vector<std::string>& written)
{
    for (const std::string& name : written) snapshot.erase(name);
    return snapshot;
}
