#pragma once

#include <memory>

#include "gui/StartWindow.h"
#include "gui/ListWindow.h"
#include "gui/ViewerWindow.h"

struct AppState;
class Prompts;

// The program's windows, each made once and kept for the whole run.
struct TonalyxWindows {
    std::unique_ptr<StartWindow> Start;
    std::unique_ptr<ViewerWindow> Viewer;
    std::unique_ptr<ListWindow> List;  // made third, hidden until a list shows it
};

// Makes the windows in their start-up order, the start window first, and
// wires them to each other. Nothing is shown and nothing is read.
TonalyxWindows CreateWindows(AppState& state, Prompts& prompts);

// The program's arguments once Qt has taken its own: `tonalyx [FILE]`. A
// file opens as its kind button and the chosen file would; without one the
// start window waits as ever.
void OpenFileArgument(TonalyxWindows& windows, int argc, char* argv[]);
