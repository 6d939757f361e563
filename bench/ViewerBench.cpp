// What the user waits for after a partial button's click: the file read
// anew, the panel worked out, and every field of the shown viewer painted.

#include <QRadioButton>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "BusyLibrary.h"
#include "app/AppState.h"
#include "app/Controls.h"
#include "app/Startup.h"
#include "support/FakePrompts.h"

namespace {

void BM_PartialButtonClickUntilPainted(benchmark::State& benchState)
{
    TempDir dir;
    const std::string path = WriteBusyLibrary(dir);
    auto state = std::make_unique<AppState>();
    InitAppState(*state);
    FakePrompts prompts;
    TonalyxWindows windows = CreateWindows(*state, prompts);
    windows.Form1->show();
    prompts.answers.push_back(path);
    windows.Form1->btnSyLib->click();
    if (!windows.Main->isVisible() || !prompts.messages.empty()) benchState.SkipWithError("the library did not open");

    int partial = 0;
    for (auto _ : benchState) {
        // Another tone and another partial each time, so every field changes.
        state->ToneNumber = state->ToneNumber % 1000 + 1;
        partial = (partial + 1) % 4;
        windows.Main->rbPart[static_cast<std::size_t>(partial)]->click();
        windows.Main->repaint();
    }
    if (!prompts.messages.empty()) benchState.SkipWithError(prompts.messages.front().c_str());
}
BENCHMARK(BM_PartialButtonClickUntilPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    LoadWindowFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
