#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the list window's frame goes the first time it shows: beside the
// viewer's frame, right of it or else left of it, top edges level (kept on
// the screen), so that the viewer's buttons stay in reach. Only when the
// screen has no room on either side does it go centred over the viewer.
QPoint ListWindowPlace(const QRect& viewerFrame, const QSize& listFrame, const QRect& screen);
