#pragma once

#include <optional>
#include <string>
#include <string_view>

class Prompts;

// Saves a text made from the sound file `source` to `path`. When that fails
// the user hears why and is offered a save dialog on the same file name, as
// often as the save fails, until it succeeds or the user cancels. Gives the
// path the text landed at, or nothing.
std::optional<std::string> SaveOrOfferElsewhere(Prompts& prompts, const std::string& source, const std::string& path,
                                                std::string_view bytes);
