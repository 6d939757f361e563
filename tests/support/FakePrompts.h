#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Prompts.h"

// Records what the windows ask and say, and answers file dialogs from a
// script: each AskOpenFile takes the next answer, and cancels when none is left.
class FakePrompts : public Prompts {
public:
    std::optional<std::string> AskOpenFile(const OpenDialogSpec& request) override
    {
        dialogs.push_back(request);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void OpenAddress(const std::string& address) override { addresses.push_back(address); }

    // nullopt stands for a cancelled dialog.
    std::deque<std::optional<std::string>> answers;
    std::vector<OpenDialogSpec> dialogs;
    std::vector<std::string> messages;
    std::vector<std::string> addresses;
};
