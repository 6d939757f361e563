#include <gtest/gtest.h>

#include "gui/ListPlacement.h"

namespace {

TEST(ListPlacement, BesideTheViewerWhenTheScreenHasRoomElseOverIt)
{
    const QSize list(775, 485);
    const struct {
        const char* what;
        QRect viewer;
        QRect screen;
        QPoint expected;
    } cases[] = {
        {"room on the right", {100, 50, 896, 646}, {0, 0, 1920, 1080}, {996, 50}},
        {"room on the left only", {900, 50, 896, 646}, {0, 0, 1920, 1080}, {125, 50}},
        {"exactly room on the right", {0, 0, 896, 646}, {0, 0, 1671, 1080}, {896, 0}},
        {"tops kept on a low screen", {100, 700, 896, 300}, {0, 0, 1920, 1080}, {996, 595}},
        {"a second screen to the right", {2000, 100, 896, 646}, {1920, 0, 2560, 1440}, {2896, 100}},
        {"no room either side", {200, 100, 896, 646}, {0, 0, 1366, 768}, {260, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceBeside(c.viewer, list, c.screen), c.expected);
    }
}

}  // namespace
