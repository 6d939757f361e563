#include "app/Startup.h"

TonalyxWindows CreateWindows(AppState& state, Prompts& prompts)
{
    TonalyxWindows windows;
    windows.Form1 = std::make_unique<TForm1>(state, prompts);
    windows.Main = std::make_unique<TMain>(state, prompts);
    windows.Form2 = std::make_unique<TForm2>(state, prompts);
    windows.Form1->SetViewer(windows.Main.get());
    windows.Form1->SetListWindow(windows.Form2.get());
    windows.Main->SetStartWindow(windows.Form1.get());
    windows.Main->SetListWindow(windows.Form2.get());
    windows.Form2->SetMainWindow(windows.Form1.get());
    return windows;
}
