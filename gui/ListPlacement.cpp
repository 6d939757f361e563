#include "gui/ListPlacement.h"

#include <algorithm>

QPoint ListWindowPlace(const QRect& viewerFrame, const QSize& listFrame, const QRect& screen)
{
    const int highest = screen.top();
    const int lowest = std::max(highest, screen.bottom() + 1 - listFrame.height());
    const int top = std::clamp(viewerFrame.top(), highest, lowest);
    const int right = viewerFrame.right() + 1;
    if (right + listFrame.width() <= screen.right() + 1) return {right, top};
    const int left = viewerFrame.left() - listFrame.width();
    if (left >= screen.left()) return {left, top};
    QRect over(QPoint(), listFrame);
    over.moveCenter(viewerFrame.center());
    return over.topLeft();
}
