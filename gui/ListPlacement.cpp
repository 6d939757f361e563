#include "gui/ListPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint PlaceBeside(const QRect& viewerFrame, const QSize& listFrame, const QRect& screen)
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

void MoveOnceBeside(QWidget* window, const QWidget* main, bool& placed)
{
    if (placed || !main) return;
    placed = true;
    const QScreen* screen = main->screen();
    const QRect room = screen ? screen->availableGeometry() : main->frameGeometry();
    window->move(PlaceBeside(main->frameGeometry(), window->frameGeometry().size(), room));
}
