/*
 * Drives the shared controls inside a test window and checks what the user would notice: where a
 * popup menu lies, which clicks and keys it takes, when a tooltip or icon reacts to the pointer,
 * when loading indicators run, and what icons and icon-only buttons are called. The menu tests
 * share a fixture with a plain button at the left and the menu button at the right, and record
 * what was chosen and how often the plain button was clicked. Events are processed after widgets
 * are added, because the clicks are aimed at positions that exist only once the layout has run.
 */
#include "presentation/components/hover_to_enlarged_icon.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "utils/material_icons.h"

#include "ui/accessible_names.h"
#include "ui/ui_test_window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The click is given to the native window, not to a widget, so Qt itself decides what lies under
// the point. An open menu can therefore catch it first, as with a real mouse.
void clickAt(QWidget *window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}
// Aims at the target's middle. If something covers it, that gets the click, which is what the
// tests of taps outside rely on.
void clickOn(QWidget *window, QWidget *target)
{
    clickAt(window, target->mapTo(window, target->rect().center()));
}

// Finds menus by object name and skips hidden ones, since a closed menu may still exist as a child
// of the window. Fetch the list again after opening or closing one.
QList<QWidget *> openMenus(QWidget *window)
{
    QList<QWidget *> menus;
    for (auto *w : window->findChildren<QWidget *>(u"PopupMenu"_s)) {
        if (w->isVisible())
            menus << w;
    }
    return menus;
}

// Includes disabled items; a divider is not a button and would not appear here.
QList<QAbstractButton *> menuItems(QWidget *menu)
{
    QList<QAbstractButton *> items;
    for (auto *b : menu->findChildren<QAbstractButton *>())
        items << b;
    return items;
}

// The page has "Other" at the left and the menu button at the right edge. onSelected writes each
// chosen value into chosen, so an empty list means that nothing was called back.
struct MenuFixture : ::testing::Test {
    void SetUp() override
    {
        button = new SafePopupMenuButton(
            {.icon = icon(u"more_vert"),
             .tooltip = u"More"_s,
             .itemBuilder =
                 [] {
                     // One entry for each behaviour: a value to report, a divider, an item without
                     // a value, and a disabled item that has one.
                     return QList<PopupMenuEntry>{
                         PopupMenuItem{.value = u"open"_s, .text = u"Open"_s}, PopupMenuDivider{},
                         PopupMenuItem{.text = u"Nothing"_s},
                         PopupMenuItem{.value = u"off"_s, .text = u"Off"_s, .enabled = false}};
                 },
             .onSelected = [this](const QVariant &v) { chosen << v.toString(); }});
        other = new QPushButton(u"Other"_s);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        auto *row = new QHBoxLayout;
        row->addWidget(other);
        // The stretch pushes the menu button to the right edge, where its menu would run out of
        // the window if it were not held inside.
        row->addStretch(1);
        row->addWidget(button);
        w.pageLayout->addLayout(row);
        w.pageLayout->addStretch(1);
        // Without this the widgets have no final positions, and the clicks would miss them.
        QCoreApplication::processEvents();
    }

    test::UiTestWindow w;
    SafePopupMenuButton *button = nullptr;
    QPushButton *other = nullptr;
    QStringList chosen;
    int otherClicks = 0;
};

TEST_F(MenuFixture, OpensOnceStaysInsideTheWindowAndKeepsOnlyItems)
{
    clickOn(w.window.get(), button->button());
    clickOn(w.window.get(), button->button()); // the second press closes and reopens it
    const auto menus = openMenus(w.window.get());
    // Two presses must leave one menu, not two on top of each other.
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menuItems(menus[0]).size(), 3); // the divider is dropped
    // The button sits at the right edge: the menu's card ends 16 inside the window.
    auto *card = menus[0]->findChild<QFrame *>();
    const QRect cardRect(card->mapTo(w.window.get(), QPoint(0, 0)), card->size());
    // right() is the last pixel inside, so the card's right() is 1263 and its edge 1264, in a
    // window 1280 wide.
    EXPECT_EQ(cardRect.right() + 1, 1280 - 16);
    // 160: three items of 48, and 16 more. A divider that was kept would add to it.
    EXPECT_EQ(cardRect.height(), 3 * 48 + 16);
    // The card begins 4 below the button's lower edge.
    EXPECT_EQ(cardRect.top(), button->mapTo(w.window.get(), QPoint(0, button->height() + 4)).y());
    // Sized to its items: no scroll bar, and every item shows whole inside the card.
    auto *scroll = card->findChild<QAbstractScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    // Not left to the layout's order of events (in a real window a bar showed for a moment and stayed).
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (auto *item : menuItems(menus[0])) {
        // Mapped into the card's coordinates, because the items sit deeper, inside the scroll
        // area.
        const QRect itemRect(item->mapTo(card, QPoint(0, 0)), item->size());
        EXPECT_TRUE(card->contentsRect().contains(itemRect)) << item->y();
    }
}

TEST_F(MenuFixture, ATapOutsideClosesItAndStillReachesWhatLiesBeneath)
{
    button->showMenu();
    // A single click has to do both things: close the menu and press the button below it.
    clickOn(w.window.get(), other);
    EXPECT_TRUE(openMenus(w.window.get()).isEmpty());
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(MenuFixture, ChoosingCallsBackOnlyForItemsWithAValue)
{
    button->showMenu();
    // Each showMenu() is followed by a new lookup, as the buttons of the menu before are not to be
    // used again.
    auto items = menuItems(openMenus(w.window.get())[0]);
    clickOn(w.window.get(), items[1]); // "Nothing": its value is null
    EXPECT_TRUE(openMenus(w.window.get()).isEmpty());
    EXPECT_TRUE(chosen.isEmpty());

    button->showMenu();
    items = menuItems(openMenus(w.window.get())[0]);
    clickOn(w.window.get(), items[2]); // disabled
    EXPECT_TRUE(chosen.isEmpty());
    // Called whether or not the click on the disabled item left the menu open; either way one is
    // open for the lookup below.
    button->showMenu();
    items = menuItems(openMenus(w.window.get())[0]);
    clickOn(w.window.get(), items[0]);
    EXPECT_EQ(chosen, QStringList{u"open"_s});
    EXPECT_TRUE(openMenus(w.window.get()).isEmpty());
}

TEST_F(MenuFixture, AnOpenMenuHasTheKeyboardAndPassesOverDisabledEntries)
{
    // The page's own keys must not act while the menu is open: a shortcut and the focused button.
    int shortcuts = 0;
    // Down is chosen because the menu uses it too: if the menu let it through, the count would
    // rise.
    auto *pageKey = new QShortcut(QKeySequence(Qt::Key_Down), w.page);
    QObject::connect(pageKey, &QShortcut::activated, [&] { ++shortcuts; });
    // With the focus here, a Space that got past the menu would press this button and show in
    // otherClicks.
    other->setFocus();
    clickOn(w.window.get(), button->button());
    ASSERT_EQ(openMenus(w.window.get()).size(), 1);
    // Keys go to the native window, so shortcuts and focus take part as they do when the user
    // types.
    auto *keys = w.window->windowHandle();
    QTest::keyClick(keys, Qt::Key_Down); // "Open"
    QTest::keyClick(keys, Qt::Key_Down); // "Nothing"
    QTest::keyClick(keys, Qt::Key_Down); // "Off" is disabled: round to "Open"
    QTest::keyClick(keys, Qt::Key_End);  // "Nothing"
    QTest::keyClick(keys, Qt::Key_Home); // "Open"
    QTest::keyClick(keys, Qt::Key_A);
    EXPECT_EQ(openMenus(w.window.get()).size(), 1) << "other keys do nothing";
    // Home left "Open" highlighted, so that is what Space chooses.
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_EQ(chosen, QStringList{u"open"_s});
    EXPECT_TRUE(openMenus(w.window.get()).isEmpty());
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_TRUE(other->hasFocus()) << "the keyboard stays where it was";

    // Closed, the keys are the page's again.
    QTest::keyClick(keys, Qt::Key_Down);
    // Exactly one: this press counts, and none of those made while the menu was open.
    EXPECT_EQ(shortcuts, 1);
}

TEST_F(MenuFixture, RemovingTheButtonRemovesItsMenu)
{
    button->showMenu();
    // A QPointer turns null when the menu is destroyed, so the check can accept a menu that is
    // gone as well as one merely hidden.
    QPointer<QWidget> menu = openMenus(w.window.get())[0];
    delete button;
    QCoreApplication::processEvents();
    EXPECT_TRUE(!menu || !menu->isVisible());
}

TEST_F(MenuFixture, ManyItemsScrollWithinHalfTheWindow)
{
    auto *many =
        new SafePopupMenuButton({.icon = icon(u"more_vert"), .itemBuilder = [] {
                                     QList<PopupMenuEntry> entries;
                                     // At the sizes seen in the first menu test, 30 items would
                                     // need 30 * 48 + 16 = 1456, far above the 400 the card may
                                     // have.
                                     for (int i = 0; i < 30; ++i)
                                         entries << PopupMenuItem{.value = i, .text = QString::number(i)};
                                     return entries;
                                 }});
    w.pageLayout->insertWidget(0, many);
    QCoreApplication::processEvents();
    many->showMenu();
    auto *card = openMenus(w.window.get())[0]->findChild<QFrame *>();
    EXPECT_EQ(card->height(), 400);
    auto *scroll = card->findChild<QAbstractScrollArea *>();
    ASSERT_TRUE(scroll);
    // The scroll bar gets its range only when the layout has run.
    QCoreApplication::processEvents();
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST(InfoTooltip, TapOpensTheInlineBoxOnlyOnNarrowWindows)
{
    // The two sides of the limit: at 869 a tap opens the box, at 870 it no longer does.
    for (const auto &[width, opens] : {std::pair{869, true}, std::pair{870, false}}) {
        SCOPED_TRACE(width);
        test::UiTestWindow w({width, 600});
        auto *tip = new InfoTooltip(u"Credits"_s, u"Each report uses credits."_s);
        w.pageLayout->addWidget(tip);
        w.pageLayout->addStretch(1);
        QCoreApplication::processEvents();
        clickOn(w.window.get(), tip->header());
        EXPECT_EQ(tip->isExpanded(), opens);
        EXPECT_EQ(tip->inlineBox()->isVisible(), opens);
        // Closes the box in the narrow window; in the wide one it was never open and must stay so.
        clickOn(w.window.get(), tip->header());
        EXPECT_FALSE(tip->isExpanded());

        // The hint belongs to hovering and shows at both widths. The events are sent directly, so
        // the real pointer plays no part.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(tip->header(), &enter);
        EXPECT_TRUE(tip->isHintShown());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tip->header(), &leave);
        EXPECT_FALSE(tip->isHintShown());
    }
}

TEST(HoverToEnlargedIcon, GrowsOnlyWhenItCanBeTapped)
{
    test::UiTestWindow w;
    int taps = 0;
    auto *live = new HoverToEnlargedIcon(u"chat_bubble"_s, 24, 28, [&] { ++taps; });
    // An empty callback is what makes an icon dead: grey, with the plain arrow, and of fixed size.
    auto *dead = new HoverToEnlargedIcon(u"chat_bubble"_s, 24, 28, {});
    w.pageLayout->addWidget(live);
    w.pageLayout->addWidget(dead);
    QCoreApplication::processEvents();

    EXPECT_EQ(dead->color(), kMyLightTheme.color(kMyLightTheme.disabledGrey));
    EXPECT_EQ(dead->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(live->color(), kMyLightTheme.color(kMyLightTheme.primary));
    EXPECT_EQ(live->cursor().shape(), Qt::PointingHandCursor);
    // The widget takes the enlarged size from the start, so growing from 24 to 28 does not push
    // its neighbours.
    EXPECT_EQ(live->size(), QSize(28, 28));

    for (auto *icon : {live, dead}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(icon, &enter);
    }
    // The growth is animated, hence the wait. The dead icon is looked at only afterwards, when it
    // has had the same time to grow.
    EXPECT_TRUE(test::waitUntil([&] { return live->currentSize() == 28; }));
    EXPECT_EQ(dead->currentSize(), 24);
    clickOn(w.window.get(), live);
    clickOn(w.window.get(), dead);
    EXPECT_EQ(taps, 1);
}

TEST(LoadingIndicators, AnimateOnlyWhileShown)
{
    test::UiTestWindow w;
    auto *circle = new MyCircleLoading;
    auto *line = new MyLoadingFadingLine;
    EXPECT_EQ(line->duration(), std::chrono::milliseconds(500));
    w.pageLayout->addWidget(circle);
    w.pageLayout->addWidget(line);
    QCoreApplication::processEvents();
    EXPECT_TRUE(circle->isAnimating());
    EXPECT_TRUE(line->isAnimating());
    // No events are processed between hiding and checking: the animation has to stop at once, not
    // on a later turn of the event loop.
    circle->hide();
    line->hide();
    EXPECT_FALSE(circle->isAnimating());
    EXPECT_FALSE(line->isAnimating());
}

// Qt reads out a button's text as its name and its tooltip only as a description: an icon-only button
// takes its tooltip as its name, from the shared maker and wherever else it was made.
TEST(ButtonNames, AnIconOnlyButtonIsNamedByItsTooltipUnlessItShowsTextOrWasNamedOnPurpose)
{
    test::UiTestWindow w({400, 300});
    auto *raw = new QToolButton;
    raw->setToolTip(u"Refresh"_s);
    auto *rich = new QToolButton;
    rich->setToolTip(u"<b>Copy</b> to clipboard"_s);
    auto *worded = new QPushButton(u"Save"_s);
    worded->setToolTip(u"Save the report"_s);
    auto *named = new QToolButton;
    named->setAccessibleName(u"Chat"_s);
    named->setToolTip(u"Show chat"_s);
    // Covers each source of a name: the tooltip, a name given on purpose, a rich tooltip without
    // its tags, and the button's own text, which wins over the tooltip.
    const struct {
        QAbstractButton *button;
        QString name;
    } cases[] = {
        {makeIconButton({.icon = u"close"_s, .tooltip = u"Close"_s}), u"Close"_s},
        {makeIconButton({.icon = u"close"_s, .tooltip = u"Close"_s, .accessibleName = u"Dismiss"_s}),
         u"Dismiss"_s},
        {raw, u"Refresh"_s},
        {rich, u"Copy to clipboard"_s},
        {worded, u"Save"_s},
        {named, u"Chat"_s},
    };
    for (const auto &c : cases) {
        w.pageLayout->addWidget(c.button);
        EXPECT_EQ(test::accessibleNameOf(c.button), c.name) << c.button->toolTip().toStdString();
    }
    // A name from the tooltip follows it; one set on purpose stays.
    raw->setToolTip(u"Refresh the list"_s);
    // The name was already asked for once above, so this also shows that the first answer was not
    // kept.
    EXPECT_EQ(test::accessibleNameOf(raw), u"Refresh the list"_s);
    named->setToolTip(u"Hide chat"_s);
    EXPECT_EQ(test::accessibleNameOf(named), u"Chat"_s);
}

TEST(Theme, EmbeddedFontsAndIconsByName)
{
    kMyLightTheme.apply();
    EXPECT_TRUE(loadAppFonts());
    // QFontInfo tells which font was really matched, not which was asked for, so a Roboto that
    // failed to load would show up as another family.
    EXPECT_EQ(QFontInfo(kMyLightTheme.font()).family(), u"Roboto"_s);
    EXPECT_EQ(materialCodepoint(u"warning"), char16_t(0xe002));
    EXPECT_EQ(materialCodepoint(u"lock"), char16_t(0xe897));
    EXPECT_EQ(materialCodepoint(u"10k"), char16_t(0xe951)); // the first name
    // An unknown name gives no value, not some substitute glyph; the empty name is treated the
    // same.
    EXPECT_FALSE(materialCodepoint(u"no_such_icon").has_value());
    EXPECT_FALSE(materialCodepoint(u"").has_value());

    // The glyph really is in the font: the icon draws something, in the middle of its square.
    const QImage image = icon(u"lens", Qt::black).pixmap(48, 48).toImage();
    int inked = 0;
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Counts pixels that are more than half opaque and leaves out the faint ones along the
            // smoothed edge.
            if (qAlpha(image.pixel(x, y)) > 128) {
                ++inked;
                // Uniting with a null QRect gives the other rectangle, so ink starts as the first
                // pixel and grows to bound them all.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(inked, 200);
    // Allows for rounding: ink from 4 to 43 has its centre at 23, one off in each direction, and 1
    // + 1 = 2 still passes.
    EXPECT_LE((ink.center() - QPoint(24, 24)).manhattanLength(), 2) << ink.x() << ',' << ink.y();
    // A null icon lets the caller tell a wrong name from a glyph.
    EXPECT_TRUE(icon(u"no_such_icon").isNull());
}

} // namespace
} // namespace vesparo
