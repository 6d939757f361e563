#pragma once

#include <string>
#include <string_view>

// A text the tool saves as the viewer would: `latin1Text` is built in
// Latin-1 with `fileName` (the system's bytes) in its first line made
// Latin-1 too. When the name fits, the text goes out as it is; when it
// does not, the name is put back whole and the file takes the one rule for
// text files (UTF-8 behind a byte-order mark), so "Звук.snd" is not "????.snd".
std::string SavedTextBytes(std::string_view latin1Text, std::string_view fileName);
