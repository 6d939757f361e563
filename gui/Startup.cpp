/*
 * Builds the three windows and links them through plain pointers, which is possible only once all
 * of them exist. A dropped file and one named as an argument both end in StartWindow::OpenPath,
 * which needs the viewer link, so OpenFileArgument must come after CreateWindows. The list
 * window's shortcuts call its click handlers directly.
 */
#include "gui/Startup.h"

#include "gui/FileDrop.h"
#include "gui/WindowKeys.h"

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
    windows.List->SetMainWindow(windows.Viewer.get());
    // A file dropped on either window opens as one named on the command line.
    StartWindow* start = windows.Start.get();
    // The captured pointer outlives the return of the struct, since moving a unique_ptr leaves the
    // window itself where it is.
    const auto open = [start](const std::string& path) { start->OpenPath(path); };
    new FileDrop(windows.Start.get(), open);
    new FileDrop(windows.Viewer.get(), open);

    ListWindow* list = windows.List.get();
    auto* listKeys = new WindowKeys(list);
    listKeys->Bind(Qt::Key_Escape, [list] { list->btnCloseClick(); });
    listKeys->Bind(QKeyCombination(Qt::ControlModifier, Qt::Key_S), [list] { list->btnSaveListClick(); });
    listKeys->Bind(QKeyCombination(Qt::ControlModifier, Qt::Key_P), [list] { list->btnPrintListClick(); });
    return windows;
}

void OpenFileArgument(TonalyxWindows& windows, int argc, char* argv[])
{
    // The name stays in the system's bytes, whatever the locale says of them.
    if (argc > 1 && argv[1] != nullptr) windows.Start->OpenPath(argv[1]);
}
