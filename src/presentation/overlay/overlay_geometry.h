#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vesparo {

// Where a drop-down menu opens, relative to its button's top-left corner.
struct MenuPlacement {
    int shift = 0;       // horizontal
    int offset = 0;      // vertical: below the button when positive, above when negative
    int height = 0;      // the menu's height, at most `heightLimit`
    int heightLimit = 0; // half the window height
    bool scrolls = false;

    bool operator==(const MenuPlacement &) const = default;
};

inline constexpr int kMenuWidth = 200; // a menu's width when its items do not ask for another
inline constexpr int kMenuItemHeight = 48;
inline constexpr int kMenuPadding = 8; // above the first and below the last item

// `button` in window coordinates; `insets` are the window's edge insets; `width` the menu's card.
MenuPlacement placeMenu(const QRect &button, const QSize &window, const QMargins &insets, int itemCount,
                        int width = kMenuWidth);

// A hint box of `size` near `anchor` (window coordinates): above when it fits, else below; centred on
// the anchor and kept `margin` inside the window's sides.
QRect placeTooltip(const QRect &anchor, const QSize &size, const QSize &window, int gap = 8, int margin = 8);

} // namespace vesparo
