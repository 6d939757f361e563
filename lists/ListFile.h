#pragma once

#include <string>
#include <string_view>

// The file a list is saved to: the open file's base name with ".txt", or
// with "_patch.txt" for a patch list. `libName` is the file's name with its
// extension and without its folder.
std::string ListFileName(std::string_view libName, bool patchList);

// The message after a save; it begins the same for both lists.
std::string ListSavedMessage(std::string_view fileName);
