/*
 * Checks where menus and tooltips are placed, using plain rectangles and no window. placeMenu()
 * gives a position relative to the button together with the height and whether the menu scrolls,
 * while placeTooltip() gives a rectangle in window coordinates.
 */
#include "presentation/overlay/overlay_geometry.h"

#include <gtest/gtest.h>

namespace vesparo {
namespace {

TEST(OverlayGeometry, PlaceMenu)
{
    struct Case {
        const char *name;
        QRect button;
        QSize window;
        QMargins insets;
        int items;
        MenuPlacement expected;
        // Rows that leave this out use the standard width; the last row sets 400.
        int width = kMenuWidth;
    };
    // Buttons are 40 high; three items make a menu of 3 * 48 + 16 = 160.
    // clang-format off
    const Case cases[] = {
        {"160 below: opens below", {100, 600, 40, 40}, {1280, 800}, {}, 3, {0, 44, 160, 400, false}},
        {"100 below, more above: opens above", {100, 660, 40, 40}, {1280, 800}, {}, 3, {0, -164, 160, 400, false}},
        {"too little room either way, less above: stays below", {100, 70, 40, 40}, {1280, 200}, {}, 3,
         {0, 44, 100, 100, true}},
        {"bottom inset counts against the room below", {100, 600, 40, 40}, {1280, 800}, {0, 0, 0, 20}, 3,
         {0, -164, 160, 400, false}},
        {"near the right edge: ends 16 inside", {1200, 100, 40, 40}, {1280, 800}, {}, 3, {-136, 44, 160, 400, false}},
        {"right inset moves the edge", {1000, 100, 40, 40}, {1280, 800}, {0, 0, 100, 0}, 3, {-36, 44, 160, 400, false}},
        {"window narrower than a menu: kept 16 from the left", {10, 100, 40, 40}, {200, 800}, {}, 3,
         {6, 44, 160, 400, false}},
        {"more items than half the window: scrolls within it", {100, 100, 40, 40}, {1280, 800}, {}, 20,
         {0, 44, 400, 400, true}},
        {"no items: just the padding", {100, 100, 40, 40}, {1280, 800}, {}, 0, {0, 44, 16, 400, false}},
        {"a wider menu near the right edge: its own width ends 16 inside", {1000, 100, 40, 40}, {1280, 800}, {}, 3,
         {-136, 44, 160, 400, false}, 400},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = placeMenu(c.button, c.window, c.insets, c.items, c.width);
        EXPECT_EQ(p.shift, c.expected.shift);
        EXPECT_EQ(p.offset, c.expected.offset);
        EXPECT_EQ(p.height, c.expected.height);
        EXPECT_EQ(p.heightLimit, c.expected.heightLimit);
        EXPECT_EQ(p.scrolls, c.expected.scrolls);
    }
}

TEST(OverlayGeometry, PlaceTooltip)
{
    struct Case {
        const char *name;
        QRect anchor;
        QRect expected;
    };
    const QSize tip(300, 60);
    const QSize window(1280, 800);
    // The tip is centred on the anchor with a gap of 8: x is 600 - 150 = 450 and y is 300 - 60 - 8
    // = 232. With the anchor at 40 it would start at -28, so it goes below, at 40 + 20 + 8 = 68.
    // Sideways it stays 8 inside the window: 1280 - 300 - 8 = 972.
    const Case cases[] = {
        {"room above: above, centred", {500, 300, 200, 20}, {450, 232, 300, 60}},
        {"no room above: below", {500, 40, 200, 20}, {450, 68, 300, 60}},
        {"near the left edge: kept inside", {0, 300, 100, 20}, {8, 232, 300, 60}},
        {"near the right edge: kept inside", {1200, 300, 80, 20}, {972, 232, 300, 60}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeTooltip(c.anchor, tip, window), c.expected);
    }
}

} // namespace
} // namespace vesparo
