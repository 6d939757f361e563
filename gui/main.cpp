#include <QApplication>

#include "app/AppState.h"
#include "gui/WidgetKit.h"
#include "gui/QtPrompts.h"
#include "gui/Startup.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonalyx"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tonalyx"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    LoadWindowFonts();
    QApplication::setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    static AppState state;  // the file image is too big for the stack
    InitAppState(state);
    QtPrompts prompts;
    TonalyxWindows windows = CreateWindows(state, prompts);
    QObject::connect(windows.Start.get(), &StartWindow::ProgramEnded, &application, &QApplication::quit, Qt::QueuedConnection);
    windows.Start->show();
    return application.exec();
}
