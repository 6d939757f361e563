#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window the viewer opens (the list window, the envelopes) puts its
// frame the first time it shows: beside the viewer's frame, right of it or
// else left of it, top edges level (kept on the screen), so that the viewer's
// buttons and fields stay in reach. Only when the screen has no room on
// either side does it go centred over the viewer.
QPoint PlaceBeside(const QRect& viewerFrame, const QSize& windowFrame, const QRect& screen);

// Moves `window` there the first time it shows, on `main`'s screen; after
// that it stays where the user put it. `placed` remembers the first time.
void MoveOnceBeside(QWidget* window, const QWidget* main, bool& placed);
