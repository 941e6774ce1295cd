/*
 * Pure arithmetic on window coordinates that places drop-down menus and hint boxes, touching no
 * widget.
 */
#include "presentation/overlay/overlay_geometry.h"

#include <algorithm>

namespace vesparo {

MenuPlacement placeMenu(const QRect &button, const QSize &window, const QMargins &insets, int itemCount,
                        int width)
{
    MenuPlacement p;
    p.heightLimit = window.height() / 2;
    // In a window 600 high the limit is 300: five items want 256 and fit, seven want 352, so the
    // menu is 300 high and scrolls.
    const int wanted = std::max(0, itemCount) * kMenuItemHeight + 2 * kMenuPadding;
    p.height = std::clamp(wanted, 0, std::max(0, p.heightLimit));
    p.scrolls = wanted > p.heightLimit;

    const int right = window.width() - insets.right();
    if (button.left() + width > right)
        p.shift = right - button.left() - width - 16;
    // Checked after the right edge, so the left one wins when the window is too narrow for both.
    if (button.left() + p.shift < insets.left())
        p.shift = insets.left() - button.left() + 16;

    p.offset = button.height() + 4;
    const int below = window.height() - button.top() - button.height() - insets.bottom();
    const int above = button.top() - insets.top();
    if (below < p.height && above > below)
        p.offset = -(p.height + 4);
    return p;
}

QRect placeTooltip(const QRect &anchor, const QSize &size, const QSize &window, int gap, int margin)
{
    int top = anchor.top() - gap - size.height();
    if (top < 0)
        top = anchor.bottom() + 1 + gap;
    int left = anchor.left() + anchor.width() / 2 - size.width() / 2;
    left = std::min(left, window.width() - margin - size.width());
    // Last, so a box wider than the room keeps its left margin and overruns on the right.
    left = std::max(left, margin);
    return QRect(QPoint(left, top), size);
}

} // namespace vesparo
