/*
 * Drives the overlay host through a real window: dialogs, sheets, drawers, veils and snack bars
 * are opened on it, and clicks and keys are sent to the window, so that stacking and focus decide
 * who gets them. The tests then look at three things: the host's list of routes, what an awaiting
 * caller receives, and where the keyboard focus ends up. Routes are held in QPointer where a test
 * looks at them after closing, because a closed route deletes itself. The MyApp tests at the end
 * check the same host as the application's primary overlay, together with the narrow-width signal.
 */
#include "presentation/app/my_app.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/focus_ring.h"

#include "ui/ui_test_window.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// Input through the window, as the platform delivers it: it lands on whatever is on top at that spot.
void clickAt(QWidget *window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}
void clickOn(QWidget *window, QWidget *target)
{
    // `window` must be an ancestor of `target`. Just the position comes from the target: if
    // something covers it there, that receives the click, which the veil tests rely on.
    clickAt(window, target->mapTo(window, target->rect().center()));
}
// Sent to the window, so the key goes to whichever widget has the focus, or through the host's own
// key handling.
void keyInto(QWidget *window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

// A closed route deletes itself soon after.
bool closed(const QPointer<OverlayRoute> &route) { return !route || route->isFinished(); }

// A QCoro task runs at once up to its first suspension, so the dialog is open when this returns.
// `resumed` must outlive the wait, as it is written through after it.
QCoro::Task<> awaitNotice(QWidget *context, bool *resumed)
{
    co_await showNotice(context, u"Error"_s, u"Failed to load report"_s);
    *resumed = true;
}

// The optional stays empty until the dialog is answered, which keeps "not answered yet" apart from
// "No".
QCoro::Task<> awaitConfirm(QWidget *context, std::optional<bool> *answer)
{
    *answer = co_await confirm(context, u"Delete this case?"_s);
}

// A route closed without a value yields an invalid QVariant. The flag therefore becomes true on a
// dismissal and stays false if a value was given.
QCoro::Task<> awaitDismissal(OverlayRoute *route, bool *dismissed)
{
    const QVariant result = co_await route->result();
    *dismissed = !result.isValid();
}

TEST(OverlayHost, AwaitedNoticeResumesItsCallerAfterOk)
{
    test::UiTestWindow w;
    auto *field = new QLineEdit;
    w.pageLayout->addWidget(field);
    field->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return field->hasFocus(); }));

    bool resumed = false;
    auto task = awaitNotice(w.page, &resumed);
    // No waiting is needed: the task has already opened the notice.
    auto *route = w.host->topRoute();
    ASSERT_TRUE(route);
    auto *notice = qobject_cast<NoticeDialog *>(route->content());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), u"Error"_s);
    // A turn of the event loop gives the caller the chance to resume too early, which the next
    // check would catch.
    QCoreApplication::processEvents();
    EXPECT_FALSE(resumed);

    clickOn(w.window.get(), notice->okButton());
    EXPECT_TRUE(test::waitUntil([&] { return resumed; }));
    EXPECT_TRUE(w.host->routes().isEmpty());
    EXPECT_TRUE(field->hasFocus()); // the screen below is as it was
}

TEST(OverlayHost, ConfirmAnswers)
{
    // `expected` is what the awaiting caller gets. Just "Yes" gives true; a dismissal by tap or
    // Escape counts as "No".
    struct Case {
        const char *name;
        std::function<void(test::UiTestWindow &, WarningDialog *)> act;
        bool expected;
    };
    const Case cases[] = {
        {"Yes", [](auto &w, auto *d) { clickOn(w.window.get(), d->yesButton()); }, true},
        {"No", [](auto &w, auto *d) { clickOn(w.window.get(), d->noButton()); }, false},
        {"tap outside",
         [](auto &w, auto *) {
             clickAt(w.window.get(), {5, 5});
         },
         false},
        {"Escape", [](auto &w, auto *) { keyInto(w.window.get(), Qt::Key_Escape); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each way of answering, so no route or focus is left over from the one
        // before.
        test::UiTestWindow w;
        std::optional<bool> answer;
        auto task = awaitConfirm(w.page, &answer);
        auto *dialog = qobject_cast<WarningDialog *>(w.host->topRoute()->content());
        ASSERT_TRUE(dialog);
        c.act(w, dialog);
        ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.expected);
        EXPECT_TRUE(w.host->routes().isEmpty());
    }
}

TEST(OverlayHost, TapOutsideAWarningDialogRunsNeitherCallback)
{
    // Below the level of confirm(), a dismissal is not an answer: the dialog closes, and neither
    // its "No" nor its "Yes" callback runs.
    test::UiTestWindow w;
    int no = 0;
    int yes = 0;
    QPointer<OverlayRoute> route = w.host->showDialog(new WarningDialog(
        u"Leave this case?"_s, [&] { ++no; }, [&] { ++yes; }));
    // A tap on the dialog itself is not a tap outside.
    clickAt(w.window.get(), route->content()->mapTo(w.window.get(), QPoint(10, 10)));
    EXPECT_FALSE(closed(route));

    clickAt(w.window.get(), {5, 5});
    // Checked straight after the click: the route counts as finished at once, even if its deletion
    // comes later.
    EXPECT_TRUE(closed(route));
    EXPECT_EQ(no, 0);
    EXPECT_EQ(yes, 0);

    // Where the opener forbids it, the tap does nothing.
    QPointer<OverlayRoute> fixed =
        w.host->showDialog(new WarningDialog(u"Leave?"_s, {}, {}), {.dismissible = false});
    // Both ways of dismissing are tried, the barrier and Escape, and one check covers them.
    clickAt(w.window.get(), {5, 5});
    keyInto(w.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(closed(fixed));
}

TEST(OverlayHost, DialogsStackAndCloseAllClearsThemButNotVeils)
{
    test::UiTestWindow w;
    QPointer<OverlayRoute> first = w.host->showDialog(new NoticeDialog(u"One"_s, u"first"_s));
    QPointer<OverlayRoute> second = w.host->showDialog(new NoticeDialog(u"Two"_s, u"second"_s));
    QPointer<OverlayRoute> sheet = w.host->showBottomSheet(new QLabel(u"sheet"_s));
    // routes() lists from the bottom up, so the last one opened is the last in the list and the
    // top route.
    EXPECT_EQ(w.host->routes(), (QList<OverlayRoute *>{first.data(), second.data(), sheet.data()}));
    EXPECT_EQ(w.host->topRoute(), sheet);

    // The barrier belongs to the top route: one tap closes only that one.
    clickAt(w.window.get(), {5, 5});
    EXPECT_TRUE(closed(sheet));
    EXPECT_EQ(w.host->topRoute(), second);
    // With the sheet gone, the keyboard moves into the dialog below it, not back to the page.
    EXPECT_TRUE(second->isAncestorOf(QApplication::focusWidget()));

    QPointer<OverlayRoute> veil = w.host->showVeil();
    bool resumed = false;
    // The wait begins before closeAll(), on the lowest dialog, to show that a caller is released
    // even when its route was not the top one.
    auto task = awaitDismissal(first, &resumed);
    w.host->closeAll();
    // A veil survives closeAll() and needs its own pop().
    EXPECT_EQ(w.host->routes(), QList<OverlayRoute *>{veil.data()});
    EXPECT_TRUE(test::waitUntil([&] { return resumed; })); // dismissed, with no result
    veil->pop();
    EXPECT_TRUE(w.host->routes().isEmpty());
}

TEST(OverlayHost, SnackBarsQueueOneAtATimeForThreeSeconds)
{
    test::UiTestWindow w;
    // The second bar is shown while the first is up, so it has to queue and not replace it.
    w.host->showSnackBar(u"A new Case has been added"_s);
    w.host->showSnackBar(u"Failed to process file a.pdf: unreadable"_s, SnackBarStyle::Error);
    ASSERT_TRUE(w.host->currentSnackBar());
    EXPECT_EQ(w.host->currentSnackBar()->text(), u"A new Case has been added"_s);
    // The bar on screen is not counted: two shown, one pending.
    EXPECT_EQ(w.host->pendingSnackBars(), 1);
    EXPECT_TRUE(w.host->currentSnackBar()->isVisible());

    // Time is the test window's clock, moved by hand. 2999 ms leaves the first bar up, and 1 ms
    // more makes the full 3000 and brings the second.
    w.clock->advance(2999ms);
    EXPECT_EQ(w.host->currentSnackBar()->text(), u"A new Case has been added"_s);
    w.clock->advance(1ms);
    ASSERT_TRUE(w.host->currentSnackBar());
    EXPECT_EQ(w.host->currentSnackBar()->text(), u"Failed to process file a.pdf: unreadable"_s);
    EXPECT_EQ(w.host->currentSnackBar()->style(), SnackBarStyle::Error);
    EXPECT_EQ(w.host->pendingSnackBars(), 0);

    // Bottom centre, and it follows the window.
    w.window->resize(800, 600);
    QCoreApplication::processEvents();
    const QRect r = w.host->currentSnackBar()->geometry();
    // Half of the new width of 800.
    EXPECT_EQ(r.left() + r.width() / 2, 400);
    // QRect::bottom() is the last row inside the rectangle. With a gap of 16 px under the bar in a
    // height of 600, that row is 600 - 16 - 1 = 583.
    EXPECT_EQ(r.bottom(), 600 - 16 - 1);

    // The second bar gets its own full three seconds, counted from when it appeared and not from
    // when it was queued.
    w.clock->advance(3000ms);
    EXPECT_FALSE(w.host->currentSnackBar());
}

// Presses at the sheet's centre, moves once by `dy` (positive is down) and releases. The events go
// straight to the sheet, past whatever lies over it. Local and global positions shift together, so
// the distance is the same whichever of them is read.
void drag(QWidget *sheet, int dy)
{
    const QPoint from = sheet->rect().center();
    const QPoint global = sheet->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(sheet, &press);
    // A move names no button of its own but lists the left one as held; without that it would be a
    // hover, not a drag.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy), global + QPoint(0, dy), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(sheet, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from + QPoint(0, dy), global + QPoint(0, dy),
                        Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(sheet, &release);
}

TEST(OverlayHost, BottomSheetDismissPaths)
{
    test::UiTestWindow w;
    auto makeSheet = [] {
        auto *sheet = new QFrame;
        sheet->setFixedHeight(300);
        return sheet;
    };

    QPointer<OverlayRoute> route = w.host->showBottomSheet(makeSheet());
    // The window is 1280 by 800, so a sheet 300 high starts at y = 800 - 300 = 500.
    EXPECT_EQ(route->content()->geometry(), QRect(0, 500, 1280, 300)); // full width, at the bottom
    // A third of the sheet's height is 300 / 3 = 100 px: 60 falls short of it, and the 120 further
    // down goes past it.
    drag(route->content(), 60);                                        // a short drag springs back
    EXPECT_FALSE(closed(route));
    EXPECT_EQ(route->content()->geometry(), QRect(0, 500, 1280, 300));
    drag(route->content(), 120); // past a third of its height
    EXPECT_TRUE(closed(route));

    route = w.host->showBottomSheet(makeSheet());
    // Well above the sheet's top edge at 500, so the tap lands on the barrier.
    clickAt(w.window.get(), {640, 100});
    EXPECT_TRUE(closed(route));

    route = w.host->showBottomSheet(makeSheet(), {.dismissible = false});
    clickAt(w.window.get(), {640, 100});
    // 250 px is far past the 100 that would close a dismissible sheet. Here the sheet has to
    // return to its place.
    drag(route->content(), 250);
    keyInto(w.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(closed(route));
    EXPECT_EQ(route->content()->geometry(), QRect(0, 500, 1280, 300));
    // `dismissible` limits the user, not the code: pop() still closes the sheet. Its value can be
    // awaited afterwards, as the route keeps its result.
    route->pop(u"done"_s);
    EXPECT_EQ(test::await(route->result()), QVariant(u"done"_s));
}

TEST(OverlayHost, VeilBlocksClicksAndKeyboardFocusChanges)
{
    test::UiTestWindow w;
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    auto *button = new QPushButton(u"Go"_s);
    w.pageLayout->addWidget(first);
    w.pageLayout->addWidget(second);
    w.pageLayout->addWidget(button);
    w.pageLayout->addStretch(1);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // Lets the layout run, so that the fields and the button have their final places before
    // anything is clicked.
    QCoreApplication::processEvents();
    first->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return first->hasFocus(); }));

    // No content of its own, just a black cover at an alpha of 204 out of 255, which is 80 %. The
    // focus must leave the field as the veil goes up, without waiting.
    QPointer<OverlayRoute> veil = w.host->showVeil(nullptr, QColor(0, 0, 0, 204));
    EXPECT_FALSE(first->hasFocus());
    // Two Tabs would be enough to reach the button from the first field; the letters after them
    // would show up in whichever field still took keys.
    keyInto(w.window.get(), Qt::Key_Tab);
    keyInto(w.window.get(), Qt::Key_Tab);
    for (const auto key : {Qt::Key_T, Qt::Key_Y, Qt::Key_P, Qt::Key_E})
        keyInto(w.window.get(), key);
    clickOn(w.window.get(), button);
    clickOn(w.window.get(), second);
    second->setFocus(); // even code cannot move the keyboard under the veil
    // Focus changes that were put off until the event loop runs would take effect here, before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(first->hasFocus());
    EXPECT_FALSE(second->hasFocus());
    EXPECT_FALSE(button->hasFocus());
    EXPECT_TRUE(first->text().isEmpty());
    EXPECT_TRUE(second->text().isEmpty());
    EXPECT_EQ(clicks, 0);

    veil->pop();
    // Focus returns to the first field, although code asked for the second one while the veil was
    // up.
    EXPECT_TRUE(first->hasFocus()); // the keyboard goes back where it was
    clickOn(w.window.get(), button);
    EXPECT_EQ(clicks, 1);
}

TEST(OverlayHost, AWindowOpenedUnderAVeilWaitsBeneathItUntilItLifts)
{
    test::UiTestWindow w;
    auto *pageField = new QLineEdit;
    w.pageLayout->addWidget(pageField);
    pageField->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return pageField->hasFocus(); }));
    // Raised with the default for `holdsWindows`, under which windows opened later stay beneath
    // the veil.
    QPointer<OverlayRoute> veil = w.host->showVeil(new QLabel(u"System Maintenance"_s), QColor(0, 0, 0, 204));

    int no = 0;
    int yes = 0;
    auto *dialog = new WarningDialog(
        u"Join the group?"_s, [&] { ++no; }, [&] { ++yes; });
    QPointer<OverlayRoute> window = w.host->showDialog(dialog);
    // `referral` is the bottom sheet's content; the variable `sheet` is the button inside it.
    auto *referral = new QFrame;
    auto *sheet = new QPushButton(u"Copy Referral Code"_s);
    (new QVBoxLayout(referral))->addWidget(sheet);
    int copies = 0;
    QObject::connect(sheet, &QPushButton::clicked, [&] { ++copies; });
    QPointer<OverlayRoute> later = w.host->showBottomSheet(referral);
    // The veil stays the top route although both windows were opened after it.
    EXPECT_EQ(w.host->topRoute(), veil);
    // New routes are inserted below the veil in the order they opened, so the veil remains last.
    EXPECT_EQ(w.host->routes(), (QList<OverlayRoute *>{window.data(), later.data(), veil.data()}));
    // They are not seen under the veil either: only its own window is.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(later->isVisible());

    // Neither a click where their buttons are nor a key reaches them.
    clickOn(w.window.get(), dialog->yesButton());
    clickOn(w.window.get(), sheet);
    clickAt(w.window.get(), {5, 5});
    // Code asking for the focus must not help either: Return or Space would otherwise press "Yes",
    // and Escape would close a window.
    dialog->yesButton()->setFocus();
    for (const auto key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
        keyInto(w.window.get(), key);
    // One sum covers the three counters, none of which can go below zero.
    EXPECT_EQ(yes + no + copies, 0);
    EXPECT_FALSE(closed(window));
    EXPECT_FALSE(closed(later));
    // The keyboard is with the veil: on the veil itself or on something inside it.
    EXPECT_TRUE(veil->isAncestorOf(QApplication::focusWidget()) || veil->hasFocus());

    // When it lifts, the windows are there, in the order they opened, and take the keyboard.
    veil->pop();
    EXPECT_EQ(w.host->topRoute(), later);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(later->isVisible());
    // The topmost of the waiting windows takes the keyboard, not the one that opened first or the
    // one whose button asked for the focus.
    EXPECT_TRUE(sheet->hasFocus());
    keyInto(w.window.get(), Qt::Key_Return);
    EXPECT_EQ(copies, 1);
    later->pop();
    // ASSERT, because the rest of the test works with the dialog being the top route.
    ASSERT_EQ(w.host->topRoute(), window);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    clickOn(w.window.get(), dialog->yesButton());
    EXPECT_EQ(yes, 1);
    window->pop();
    EXPECT_TRUE(pageField->hasFocus()); // the keyboard goes back where it was before the veil
}

TEST(OverlayHost, AVeilOverThePagesAloneLetsWindowsOpenAboveItButWaitsBeneathOneThatHoldsThem)
{
    test::UiTestWindow w;
    auto *pageButton = new QPushButton(u"A page"_s);
    w.pageLayout->addWidget(pageButton);
    int pageClicks = 0;
    QObject::connect(pageButton, &QPushButton::clicked, [&] { ++pageClicks; });
    auto *own = new QPushButton(u"Set Up Email"_s);
    auto *card = new QFrame;
    (new QVBoxLayout(card))->addWidget(own);
    // With `holdsWindows` false the veil covers the pages but lets later windows open above it. It
    // takes the focus itself, on the one button it holds.
    QPointer<OverlayRoute> pages = w.host->showVeil(card, QColor(0, 0, 0, 97), /*holdsWindows=*/false);
    EXPECT_TRUE(own->hasFocus());
    clickOn(w.window.get(), pageButton);
    EXPECT_EQ(pageClicks, 0);

    // A window opened from it (or by anyone) shows above it and takes the keyboard; closed, it gives the
    // keyboard back to the veil's button.
    auto *notice = new NoticeDialog(u"Error"_s, u"Failed to send the code"_s);
    QPointer<OverlayRoute> window = w.host->showDialog(notice);
    EXPECT_EQ(w.host->topRoute(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(notice->isAncestorOf(QApplication::focusWidget()));
    window->pop();
    // Waited for, not checked at once: the focus may come back a turn of the event loop later.
    EXPECT_TRUE(test::waitUntil([&] { return own->hasFocus(); }));

    // The maintenance veil holds everything, this veil included: a window opened under it waits, and
    // a veil over the pages raised meanwhile waits too.
    QPointer<OverlayRoute> maintenance = w.host->showVeil(new QLabel(u"System Maintenance"_s));
    QPointer<OverlayRoute> waiting = w.host->showDialog(new NoticeDialog(u"Error"_s, u"Later"_s));
    // `second` does not hold windows, but it opens while one that does is up, so it waits like an
    // ordinary window.
    QPointer<OverlayRoute> second = w.host->showVeil(new QLabel(u"Second"_s), Qt::transparent, false);
    EXPECT_EQ(w.host->topRoute(), maintenance);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(own->hasFocus());
    maintenance->pop();
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_TRUE(second->isVisible());
    // Lifting the veil keeps the order of opening: `second` came after `waiting`, so it ends on
    // top.
    EXPECT_EQ(w.host->topRoute(), second);
    second->pop();
    waiting->pop();
    // With both closed, the keyboard is back at the button of the first veil, which has been open
    // all along.
    EXPECT_TRUE(test::waitUntil([&] { return own->hasFocus(); }));
    pages->pop();
    clickOn(w.window.get(), pageButton);
    EXPECT_EQ(pageClicks, 1);
}

TEST(OverlayHost, AWindowTallerThanTheRoomScrollsInsteadOfBeingSqueezed)
{
    // Twelve fields of at least 40 px need 480 px by themselves; the button, the spacing and the
    // margins come on top, so the column does not fit into 500.
    test::UiTestWindow w({470, 500});
    auto *dialog = new QFrame;
    dialog->setProperty("variant", u"dialog"_s);
    auto *column = new QVBoxLayout(dialog);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 12; ++i) {
        fields << new QLineEdit;
        fields.last()->setMinimumHeight(40);
        column->addWidget(fields.last());
    }
    auto *last = new QPushButton(u"Save"_s);
    column->addWidget(last);
    QPointer<OverlayRoute> route = w.host->showDialog(dialog);
    QCoreApplication::processEvents();
    // Within the window, as tall as the room, the content at its full height inside it.
    EXPECT_TRUE(w.window->rect().contains(route->box()->geometry()));
    // At least its minimum height: the dialog keeps its size inside the frame, and the frame
    // scrolls.
    EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height());
    for (auto *field : fields)
        EXPECT_EQ(field->height(), 40);
    // The keyboard brings what it reaches into view.
    last->setFocus(Qt::TabFocusReason);
    // Returning to the first field means that Backtab starts at the top and has to wrap round to
    // "Save" at the bottom, which is then out of view until it is scrolled to.
    fields.first()->setFocus(Qt::TabFocusReason);
    keyInto(w.window.get(), Qt::Key_Backtab);
    EXPECT_TRUE(last->hasFocus());
    // box() is the frame the user sees, and `dialog` the possibly taller content in it, so
    // visibility is judged against the box.
    const QRect seen(route->box()->mapTo(w.window.get(), QPoint(0, 0)), route->box()->size());
    EXPECT_TRUE(seen.contains(QRect(last->mapTo(w.window.get(), QPoint(0, 0)), last->size())));

    // The window grows back to fit when the room does.
    w.window->resize(470, 1200);
    // At a height of 1200 there is room for the whole content, so frame and content become equally
    // high and no scrolling is left.
    EXPECT_TRUE(test::waitUntil([&] { return route->box()->height() == dialog->height(); }));
}

TEST(OverlayHost, TabStaysInsideTheTopDialog)
{
    test::UiTestWindow w;
    auto *pageField = new QLineEdit;
    w.pageLayout->addWidget(pageField);
    auto *dialog = new WarningDialog(u"Sure?"_s, {}, {});
    w.host->showDialog(dialog);
    // Starts from a known control inside the dialog.
    dialog->noButton()->setFocus();
    // Five Tabs go past both buttons, so a focus that left the dialog at the end of its chain
    // would be noticed. It is checked after each press, because a later one could bring it back.
    for (int i = 0; i < 5; ++i) {
        keyInto(w.window.get(), Qt::Key_Tab);
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_FALSE(pageField->hasFocus());
}

TEST(OverlayHost, TabInANoticeWithOneButtonShowsTheRingAroundIt)
{
    test::UiTestWindow w;
    // showErrorDialog() takes the host itself and returns the route, so there is no task to await
    // here.
    auto *route = showErrorDialog(w.host, u"Session Expired"_s);
    auto *notice = qobject_cast<NoticeDialog *>(route->content());
    ASSERT_TRUE(notice);
    ASSERT_TRUE(notice->okButton()->hasFocus()) << "the only control has the keyboard when it opens";
    EXPECT_FALSE(FocusRing::shownRing()) << "no ring before the keyboard is used";
    // There is nowhere else for the focus to go. Tab leaves it on OK, and the ring has to appear
    // even though the focused widget did not change.
    keyInto(w.window.get(), Qt::Key_Tab);
    EXPECT_TRUE(notice->okButton()->hasFocus());
    ASSERT_TRUE(FocusRing::shownRing());
    // The ring is a widget of its own, so both rectangles are mapped to the window before they are
    // compared.
    const QRect ring(FocusRing::shownRing()->mapTo(w.window.get(), QPoint(0, 0)),
                     FocusRing::shownRing()->size());
    const QRect ok(notice->okButton()->mapTo(w.window.get(), QPoint(0, 0)), notice->okButton()->size());
    EXPECT_TRUE(ring.contains(ok)) << "around OK";
    keyInto(w.window.get(), Qt::Key_Backtab);
    EXPECT_TRUE(FocusRing::shownRing());
}

TEST(OverlayHost, AnErrorClosedWithReturnGivesTheKeyboardBackToTheFieldOfAFormThatWaited)
{
    // The ways a form waits for its request: the field disabled, the form hidden, or the form swapped
    // for a spinner in a stack, with the keyboard on the field; then the error opens over it.
    struct Way {
        const char *name;
        // `wait` puts the form into its waiting state and `resume` takes it out again; an entry
        // uses the form or the stack, whichever it needs.
        std::function<void(QWidget *form, QStackedWidget *stack)> wait, resume;
    };
    const std::vector<Way> ways{
        {"disabled", [](QWidget *form, QStackedWidget *) { form->setEnabled(false); },
         [](QWidget *form, QStackedWidget *) { form->setEnabled(true); }},
        {"hidden", [](QWidget *form, QStackedWidget *) { form->hide(); },
         [](QWidget *form, QStackedWidget *) { form->show(); }},
        {"stack", [](QWidget *, QStackedWidget *stack) { stack->setCurrentIndex(1); },
         [](QWidget *, QStackedWidget *stack) { stack->setCurrentIndex(0); }},
    };
    for (const auto &way : ways) {
        // The answer may bring the form back before the error opens or while it is open. In the
        // second order the field cannot take the focus yet when the error appears.
        for (const bool resumedFirst : {true, false}) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(resumedFirst ? "the form back before the error"
                                      : "the error before the form is back");
            test::UiTestWindow w;
            auto *stack = new QStackedWidget;
            auto *form = new QWidget;
            auto *layout = new QVBoxLayout(form);
            // Placed before the field so that a focus merely falling on the form's first control
            // would not pass for one that was given back.
            auto *country = new QComboBox;
            auto *field = new QLineEdit;
            layout->addWidget(country);
            layout->addWidget(field);
            stack->addWidget(form);
            stack->addWidget(new QLabel(u"Loading"_s));
            w.pageLayout->addWidget(stack);
            QApplication::processEvents();
            field->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(field->hasFocus());
            way.wait(form, stack);
            // Qt takes the focus from a widget that is disabled or hidden. That has happened by
            // the time the error opens, so the widget focused at that moment is not the one to go
            // back to.
            QApplication::processEvents();
            if (resumedFirst)
                way.resume(form, stack);
            auto *route = showErrorDialog(w.host, u"Invalid code"_s);
            ASSERT_TRUE(test::waitUntil([&] { return route->isVisible(); }));
            if (!resumedFirst)
                way.resume(form, stack);
            // Return presses the notice's OK button, which closes it; no mouse click is involved
            // that could move the focus.
            keyInto(w.window.get(), Qt::Key_Return);
            ASSERT_TRUE(test::waitUntil([&] { return !w.host->topRoute(); }));
            // On failure the message names the class of the widget that has the focus instead, or
            // "nothing".
            EXPECT_TRUE(field->hasFocus())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : "nothing");
        }
    }
}

TEST(OverlayHost, ReturnPressesTheFocusedButtonOfAWindow)
{
    test::UiTestWindow w;
    int no = 0;
    int yes = 0;
    auto *dialog = new WarningDialog(
        u"Sure?"_s, [&] { ++no; }, [&] { ++yes; });
    w.host->showDialog(dialog);
    // Focus is put on "No" and moved by Tab, so that Return must follow the keyboard and not a
    // fixed default button.
    dialog->noButton()->setFocus(Qt::OtherFocusReason);
    keyInto(w.window.get(), Qt::Key_Tab);
    ASSERT_TRUE(dialog->yesButton()->hasFocus());
    keyInto(w.window.get(), Qt::Key_Return);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

TEST(OverlayHost, AControlThatTakesReturnKeepsIt)
{
    // Each control uses Return itself, some then move the focus on (the calendar hides its year box): the
    // window's button is pressed only by a Return that reaches it.
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
        // Gets the control into editing, enters a value and finishes with Return. `took` then
        // reads the control to see that the value was accepted.
        std::function<void(test::UiTestWindow &, QWidget *)> type; // ends with Return
        std::function<bool(QWidget *)> took;
    };
    const Case cases[] = {
        {"the calendar's year box", [] { return new QCalendarWidget; },
         [](test::UiTestWindow &w, QWidget *control) {
             // The object name that Qt gives the calendar's year button. Clicking it opens a box
             // for typing the year, which then has the focus.
             auto *year = control->findChild<QToolButton *>(u"qt_calendar_yearbutton"_s);
             clickOn(w.window.get(), year);
             // Ctrl+A selects the old year, so that "1950" replaces it and is not added to it.
             QTest::keyClick(w.window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), u"1950"_s);
             keyInto(w.window.get(), Qt::Key_Return);
         },
         [](QWidget *control) { return static_cast<QCalendarWidget *>(control)->yearShown() == 1950; }},
        {"a spin box", [] { return new QSpinBox; },
         [](test::UiTestWindow &w, QWidget *control) {
             control->setFocus();
             // The same here: the initial 0 is selected and replaced by 7.
             QTest::keyClick(w.window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
             keyInto(w.window.get(), Qt::Key_Return);
         },
         [](QWidget *control) { return static_cast<QSpinBox *>(control)->value() == 7; }},
        {"a combo box with its list open",
         [] {
             auto *combo = new QComboBox;
             combo->addItems({u"Cases"_s, u"Documents"_s});
             return combo;
         },
         [](test::UiTestWindow &, QWidget *control) {
             auto *combo = static_cast<QComboBox *>(control);
             combo->setFocus();
             combo->showPopup();
             // In a lambda a failed ASSERT leaves just the lambda; the loop goes on to its own
             // checks.
             ASSERT_TRUE(test::waitUntil([&] { return combo->view()->isVisible(); }));
             // The keys go to the list's view directly, because an open popup is a window of its
             // own. Down moves from row 0 to row 1, and Return chooses it.
             QTest::keyClick(combo->view(), Qt::Key_Down);
             QTest::keyClick(combo->view(), Qt::Key_Return);
         },
         [](QWidget *control) { return static_cast<QComboBox *>(control)->currentIndex() == 1; }},
        {"a multi-line field", [] { return new QPlainTextEdit; },
         [](test::UiTestWindow &w, QWidget *control) {
             // Return adds a line break here, so the text has to end as "one\n".
             control->setFocus();
             QTest::keyClicks(control, u"one"_s);
             keyInto(w.window.get(), Qt::Key_Return);
         },
         [](QWidget *control) {
             return static_cast<QPlainTextEdit *>(control)->toPlainText() == u"one\n"_s;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow w;
        auto *window = new QFrame;
        auto *layout = new QVBoxLayout(window);
        QWidget *control = c.make();
        layout->addWidget(control);
        // The button that a Return passed on by the control would press. It is not the control
        // under test, so one count of `cancels` is already a failure.
        auto *cancel = new QPushButton(u"Cancel"_s);
        layout->addWidget(cancel);
        int cancels = 0;
        QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
        QPointer<OverlayRoute> route = w.host->showDialog(window);
        QCoreApplication::processEvents();
        c.type(w, control);
        EXPECT_TRUE(c.took(control));
        EXPECT_EQ(cancels, 0);
        EXPECT_FALSE(closed(route));
    }
}

TEST(OverlayHost, DrawerSlidesOverAScrimAndATapOnTheScrimClosesIt)
{
    test::UiTestWindow w({800, 600});
    auto *panel = new QFrame;
    panel->setFixedWidth(240);
    QPointer<OverlayRoute> route = w.host->showDrawer(panel);
    // The drawer stands at the left edge over the full height and keeps the panel's width of 240.
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 240, 600));
    // x = 120 is inside the 240 px panel; the 600 of the next tap is on the scrim.
    clickAt(w.window.get(), {120, 300});
    EXPECT_FALSE(closed(route));
    clickAt(w.window.get(), {600, 300});
    EXPECT_TRUE(closed(route));
}

// Counts the presses of every kind that reach a widget.
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt delivers the second press of a double click as MouseButtonDblClick, so counting plain
        // presses alone would miss it.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++presses;
        // The event goes on to the widget, so the button still works while it is being counted.
        return false;
    }
};

TEST(OverlayHost, TheRestOfAClickThatClosedAWindowNeverReachesThePageBeneath)
{
    struct Case {
        const char *name;
        bool onBarrier; // the click dismisses the window by its barrier rather than by its button
    };
    for (const Case c : {Case{"the window's button", false}, Case{"the barrier", true}}) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow w;
        // The page is one large button, under the window's button and under the barrier alike.
        auto *below = new QPushButton(u"Open"_s);
        // The button fills the page, so both click positions lie over it once the window is gone.
        below->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        w.pageLayout->addWidget(below);
        int opened = 0;
        QObject::connect(below, &QPushButton::clicked, [&] { ++opened; });
        PressCounter counter;
        below->installEventFilter(&counter);

        // Opens a window with one button that closes it, and hands the button back through
        // `button` for its position to be read.
        const auto open = [&](QPushButton **button) -> QPointer<OverlayRoute> {
            auto *window = new QFrame;
            auto *layout = new QVBoxLayout(window);
            *button = new QPushButton(u"Create"_s, window);
            layout->addWidget(*button);
            QPointer<OverlayRoute> route = w.host->showDialog(window);
            // A QPointer is captured by value: a second click could arrive after the route has
            // been deleted.
            QObject::connect(*button, &QPushButton::clicked, [route] {
                if (route)
                    route->pop(true);
            });
            // The layout must have run before the caller maps the button's centre to the window.
            QCoreApplication::processEvents();
            return route;
        };
        QPushButton *create = nullptr;
        QPointer<OverlayRoute> route = open(&create);
        // (100, 100) is off the small centred window and so on its barrier.
        const QPoint at =
            c.onBarrier ? QPoint(100, 100) : create->mapTo(w.window.get(), create->rect().center());
        // A double click is press, release, press, release at one spot. The first half closes the
        // window, and the second must not fall through to the page.
        QTest::mouseDClick(w.window->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(closed(route));
        // Stricter than `opened`: the page's button must not even see a press, let alone a
        // completed click.
        EXPECT_EQ(counter.presses, 0);
        EXPECT_EQ(opened, 0);

        // A click of its own afterwards reaches the page.
        clickAt(w.window.get(), at);
        EXPECT_EQ(opened, 1);

        // So does one right after a single click closed the window, at the same spot.
        route = open(&create);
        clickAt(w.window.get(), at);
        EXPECT_TRUE(closed(route));
        // Still 1 from the separate click above: the one that closed the window did not open
        // anything.
        EXPECT_EQ(opened, 1);
        // A new single click, not the rest of a double one, so it must not be swallowed.
        clickAt(w.window.get(), at);
        EXPECT_EQ(opened, 2);
    }
}

TEST(MyApp, AnnouncesTheNarrowWidthAndHostsTheErrorNotice)
{
    MyApp app;
    app.resize(1280, 800);
    app.show();
    // Attached after the first resize and show(), so just the changes below are recorded.
    QSignalSpy narrow(&app, &MyApp::narrowChanged);
    EXPECT_FALSE(app.isNarrow());
    // 869 is narrow, 870 is not. Going on to 900 changes nothing, so there are two signals: true
    // at 869 and false at 870.
    app.resize(869, 800);
    QCoreApplication::processEvents();
    app.resize(870, 800);
    QCoreApplication::processEvents();
    app.resize(900, 800);
    QCoreApplication::processEvents();
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_TRUE(narrow[0][0].toBool());
    EXPECT_FALSE(narrow[1][0].toBool());

    // showErrorNotice() is given no widget or host, so its dialogs are expected on the primary
    // overlay, which must be this application's.
    ASSERT_EQ(OverlayHost::primary(), app.overlay());
    showErrorNotice(u"404 Not Found"_s);
    showErrorNotice(u"Failed to load report"_s); // several errors stack, nothing merges them
    const auto routes = app.overlay()->routes();
    // The first route is the lower one, opened by the first call.
    ASSERT_EQ(routes.size(), 2);
    auto *notice = qobject_cast<NoticeDialog *>(routes.first()->content());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), u"Error"_s);
    EXPECT_EQ(notice->message(), u"404 Not Found"_s);
}

TEST(MyApp, AnErrorTextAlreadyOnScreenOpensNoSecondDialog)
{
    MyApp app;
    app.resize(1280, 800);
    app.show();
    // Without animation the dialogs' opening and closing don't have to be waited out.
    app.overlay()->setAnimated(false);
    // Lists each open notice as "title: message", bottom first. Title and text both count, because
    // together they decide whether two notices are the same.
    const auto errorDialogs = [&] {
        QStringList texts;
        for (auto *route : app.overlay()->routes()) {
            if (auto *notice = qobject_cast<NoticeDialog *>(route->content()))
                texts << notice->title() + u": "_s + notice->message();
        }
        return texts;
    };

    showErrorNotice(u"401 Unauthorized"_s);
    showErrorNotice(u"401 Unauthorized"_s);
    // A screen that waits for the dialog waits for the one already open.
    auto awaited = showNotice(nullptr, u"Error"_s, u"401 Unauthorized"_s);
    // Three requests, one dialog: the awaited call joins the open one instead of adding its own.
    EXPECT_EQ(errorDialogs(), QStringList{u"Error: 401 Unauthorized"_s});
    // Another text, or the same text under another title, is another dialog.
    showErrorNotice(u"404 Not Found"_s);
    auto notice = showNotice(nullptr, u"Notice"_s, u"401 Unauthorized"_s);
    EXPECT_EQ(errorDialogs(), (QStringList{u"Error: 401 Unauthorized"_s, u"Error: 404 Not Found"_s,
                                           u"Notice: 401 Unauthorized"_s}));

    app.overlay()->closeAll();
    bool resumed = false;
    // The task and the flag are passed as arguments because the coroutine keeps its parameters in
    // its frame, while captures would vanish with the temporary lambda at the end of this
    // statement. `resumed` is taken by reference and outlives the wait.
    [](QCoro::Task<> task, bool &done) -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
    }(std::move(awaited), resumed);
    // The task waited on a dialog that another call had opened, and closing that dialog has to
    // release it as well.
    ASSERT_TRUE(test::waitUntil([&] { return resumed && app.overlay()->routes().isEmpty(); }));
    // Once closed, the text opens a dialog again.
    showErrorNotice(u"401 Unauthorized"_s);
    // Just what is on screen counts: a text that was shown and closed earlier does not hold back a
    // new dialog.
    EXPECT_EQ(errorDialogs(), QStringList{u"Error: 401 Unauthorized"_s});
}

} // namespace
} // namespace vesparo
