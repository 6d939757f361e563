#include <QApplication>

#include "app/AppState.h"
#include "app/Controls.h"
#include "app/QtPrompts.h"
#include "app/Startup.h"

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
    QObject::connect(windows.Form1.get(), &TForm1::ProgramEnded, &application, &QApplication::quit, Qt::QueuedConnection);
    windows.Form1->show();
    return application.exec();
}
