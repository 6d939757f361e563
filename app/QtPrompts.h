#pragma once

#include "app/Prompts.h"

class QWidget;

// The real dialogs, message boxes and desktop shell. The only place that
// opens anything modal.
class QtPrompts : public Prompts {
public:
    std::optional<std::string> AskOpenFile(const OpenDialogSpec& request) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::unique_ptr<QPrinter> DefaultPrinter() override;
    void OpenAddress(const std::string& address) override;
};
