/*
 * Repeats a save, with a message and a dialog after each failure, until the bytes are written or
 * the user cancels.
 */
#include "gui/SaveElsewhere.h"

#include "gui/Prompts.h"
#include "io/FileWrite.h"

std::optional<std::string> SaveOrOfferElsewhere(Prompts& prompts, const std::string& source, const std::string& path,
                                                std::string_view bytes)
{
    std::string target = path;
    while (auto error = ReplaceFileMadeFrom(source, target, bytes)) {
        prompts.ShowMessage(*error);
        // The dialog starts from the name that just failed, so after a second failure it offers
        // the second name.
        const auto chosen = prompts.AskSaveFile({target, "Text files|*.txt"});
        if (!chosen) return std::nullopt;
        target = *chosen;
    }
    return target;
}
