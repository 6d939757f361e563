#pragma once

#include <string>

#include "support/SoundBytes.h"

// A full library whose tones differ, some with out-of-range values, so every
// path of the display runs. Returns the file's path inside `dir`.
std::string WriteBusyLibrary(const TempDir& dir);
