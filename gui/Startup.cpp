#include "gui/Startup.h"

TonalyxWindows CreateWindows(AppState& state, Prompts& prompts)
{
    TonalyxWindows windows;
    windows.Start = std::make_unique<StartWindow>(state, prompts);
    windows.Viewer = std::make_unique<ViewerWindow>(state, prompts);
    windows.List = std::make_unique<ListWindow>(state, prompts);
    windows.Start->SetViewer(windows.Viewer.get());
    windows.Start->SetListWindow(windows.List.get());
    windows.Viewer->SetStartWindow(windows.Start.get());
    windows.Viewer->SetListWindow(windows.List.get());
    windows.List->SetMainWindow(windows.Start.get());
    return windows;
}
