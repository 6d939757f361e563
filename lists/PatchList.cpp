#include "lists/PatchList.h"

std::optional<std::int64_t> PatchAreaOffset(SoundFileKind) { return std::nullopt; }
std::string PatchNumber(int) { return {}; }
std::string PatchListTitle(SoundFileKind, std::string_view) { return {}; }
std::array<std::string, kPatchCount> ReadPatchNames(const FileImage&, SoundFileKind) { return {}; }
std::vector<std::string> PatchListBody(const std::array<std::string, kPatchCount>&) { return {}; }
std::vector<std::string> BuildPatchList(const FileImage&, SoundFileKind, std::string_view) { return {}; }
