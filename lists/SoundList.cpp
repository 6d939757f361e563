#include "lists/SoundList.h"

std::string SoundListTitle(SoundFileKind, std::string_view) { return {}; }

std::vector<std::string> BuildSoundList(const FileImage&, SoundFileKind, std::int64_t, std::string_view) { return {}; }
