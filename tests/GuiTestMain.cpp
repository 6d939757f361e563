#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "gui/WidgetKit.h"

// Window tests run without a display. gtest_discover_tests starts this binary
// without the test's environment, so the platform is chosen here.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonalyx"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tonalyx"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    LoadWindowFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
