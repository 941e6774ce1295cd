/*
 * Puts dialogs, bottom sheets and a maintenance veil into a test window and measures what the
 * layout makes of them: wrapping, clipping, scroll bars and spacing. A test hands a new component
 * to the window's overlay host, lets the layout settle by processing events or waiting for a
 * condition, and only then reads geometry. Labels are found by their exact text, so finding one
 * also shows that the text reached the label unaltered. Tests that run through several cases or
 * widths open a new window for each, so no overlay of one lies over the next.
 */
#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/protected_files_warning_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/maintenance/maintenance_overlay.h"
#include "presentation/maintenance/maintenance_window.h"

#include "ui/ui_test_window.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(NoticeDialog, LongMessageWrapsWithin350Pixels)
{
    test::UiTestWindow w;
    const QString message = u"The report could not be built because one of the selected files is still being "
                            u"processed. Please try again in a few minutes."_s;
    auto *route = w.host->showDialog(new NoticeDialog(u"Error"_s, message));
    QCoreApplication::processEvents();
    QLabel *body = nullptr;
    for (auto *label : route->content()->findChildren<QLabel *>()) {
        if (label->text() == message)
            body = label;
    }
    ASSERT_TRUE(body);
    EXPECT_LE(body->width(), 350);
    EXPECT_GT(body->height(), 2 * body->fontMetrics().height()); // wrapped onto several lines
}

TEST(Dialogs, AWordTooWideForTheDialogWrapsAnywhereAndIsShownWhole)
{
    // The service's detail of a failure may be one long identifier, with no space to wrap at.
    QString token = u"upload_"_s;
    // Each pass adds a letter and a digit taken from the current length: at length 7 these are 'H'
    // and '7', giving "upload_H7", then at length 9 'J' and '9'.
    while (token.size() < 260)
        token += QChar(char16_t(u'A' + token.size() % 26)) + QString::number(token.size() % 10);
    // The length grows by two from 7, so the loop ends at 261 and this cut makes it exactly 260.
    token.truncate(260);
    // `show` opens the overlay and returns the widget to search, `text` is what one label in it
    // must hold exactly, and `maxWidth` is both the widest that label may be and the divisor for
    // the least number of lines.
    struct Case {
        const char *name;
        std::function<QWidget *(OverlayHost *)> show;
        QString text;
        int maxWidth;
    };
    const Case cases[] = {
        {"a notice's message",
         [&](OverlayHost *host) {
             return host->showDialog(new NoticeDialog(u"Error"_s, u"Failed: "_s + token))->content();
         },
         u"Failed: "_s + token, 350},
        {"a notice's title",
         [&](OverlayHost *host) { return host->showDialog(new NoticeDialog(token, u"Failed"_s))->content(); },
         token, 350},
        {"a warning's question",
         [&](OverlayHost *host) {
             return host->showDialog(new WarningDialog(u"Delete "_s + token + u"?"_s, {}, {}))->content();
         },
         u"Delete "_s + token + u"?"_s, 400},
        {"the maintenance text",
         [&](OverlayHost *host) {
             return host->showVeil(new MaintenanceWindow(u"See "_s + token), MaintenanceOverlay::kVeilColor)
                 ->content();
         },
         u"See "_s + token, MaintenanceWindow::kMaxCardWidth},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow w;
        QWidget *shown = c.show(w.host);
        // The text as it was given: no marks put into it (a screen reader reads it as it is).
        QLabel *label = nullptr;
        for (auto *l : shown->findChildren<QLabel *>()) {
            if (l->text() == c.text)
                label = l;
        }
        ASSERT_TRUE(label);
        const QFontMetrics fm = label->fontMetrics();
        // Integer division rounds down, so this is a lower bound whatever the font: a text 2600
        // pixels long in 350 gives 7, though it needs at least 8 lines.
        const int lines = fm.horizontalAdvance(c.text) / c.maxWidth; // at the least
        // Keeps the checks below meaningful: with 0 lines, a label of any height would pass.
        ASSERT_GE(lines, 3);
        ASSERT_TRUE(test::waitUntil([&] { return label->height() >= lines * fm.height(); }))
            << label->height() << " high for " << lines << " lines";
        EXPECT_LE(label->width(), c.maxWidth);
        // The label's corner is mapped to window coordinates first, because its own position is
        // relative to its parent.
        EXPECT_TRUE(w.window->rect().contains(QRect(label->mapTo(w.window.get(), QPoint()), label->size())));
        // The lines are drawn, down to the last one.
        const QImage drawn = label->grab().toImage();
        // Rows are scanned from the top, so the last row with a dark pixel wins. With 7 lines of
        // 16 pixels, ink must be found at row 96 or lower, which is where the seventh line starts.
        int lowestInk = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qGray(drawn.pixel(x, y)) < 128)
                    lowestInk = y;
            }
        }
        EXPECT_GE(lowestInk, (lines - 1) * fm.height());

        // Selected with the mouse from its first line to the end of its last, and copied: the whole text.
        QGuiApplication::clipboard()->clear();
        // The points lie one pixel inside the label's corners, in window coordinates, because the
        // mouse events below go to the window and reach the label by its position there.
        const QPoint first = label->mapTo(w.window.get(), QPoint(1, 1));
        const QPoint last = label->mapTo(w.window.get(), QPoint(label->width() - 1, label->height() - 1));
        QTest::mousePress(w.window->windowHandle(), Qt::LeftButton, {}, first);
        QTest::mouseMove(w.window->windowHandle(), (first + last) / 2);
        QTest::mouseMove(w.window->windowHandle(), last);
        QTest::mouseRelease(w.window->windowHandle(), Qt::LeftButton, {}, last);
        QTest::keyClick(w.window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        // The clipboard was emptied before the drag, so text copied in an earlier case cannot pass
        // here. Equality also rules out line breaks added where the text wraps.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
    }
}

TEST(Dialogs, InANarrowWindowTheTextWrapsWithinItsWidth)
{
    const QString question = u"Are you sure you want to remove this member from the organization? They will "
                             u"lose access to every case shared with the organization."_s;
    struct Case {
        const char *name;
        std::function<QWidget *(OverlayHost *)> show;
        QString text;
    };
    const Case cases[] = {
        {"a warning's question",
         [&](OverlayHost *host) { return host->showDialog(new WarningDialog(question, {}, {}))->content(); },
         question},
        {"a notice's message",
         [&](OverlayHost *host) {
             return host->showDialog(new NoticeDialog(u"Error"_s, question))->content();
         },
         question},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // At 470 wide, a question taking its full 400 pixels would leave only 70 for everything
        // beside it, so the text has to become narrower than its limit.
        test::UiTestWindow w({470, 800});
        QWidget *shown = c.show(w.host);
        QLabel *label = nullptr;
        for (auto *l : shown->findChildren<QLabel *>()) {
            if (l->text() == c.text)
                label = l;
        }
        ASSERT_TRUE(label);
        ASSERT_TRUE(test::waitUntil([&] { return label->isVisible(); }));
        QCoreApplication::processEvents();
        // What of the label the window shows: clipped by every container it lies in.
        QRect visible(label->mapTo(w.window.get(), QPoint()), label->size());
        // Each ancestor cuts the rectangle down to its own area. A label 400 wide at x 60 inside a
        // container that ends at 440 keeps 380 visible pixels, and the size comparison below
        // fails. The walk stops at the window, which is applied separately.
        for (auto *p = label->parentWidget(); p && p != w.window.get(); p = p->parentWidget())
            visible &= QRect(p->mapTo(w.window.get(), QPoint()), p->size());
        visible &= w.window->rect();
        EXPECT_EQ(visible.size(), label->size())
            << "the text is cut: " << label->width() << " wide, " << visible.width() << " shown";
        const QRect dialog(shown->mapTo(w.window.get(), QPoint()), shown->size());
        // QRect::right() is the last pixel inside, so a dialog touching the edge of a 470 wide
        // window has 469 here.
        EXPECT_LE(dialog.right(), w.window->width() - 1) << "the dialog fits the window";
        // heightForWidth gives the height the wrapped text needs at the width the label really
        // got; anything less would hide the last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line shows";
    }
}

TEST(Dialogs, AShortErrorShowsWholeWithoutAScrollBar)
{
    for (const int width : {1280, 800}) {
        SCOPED_TRACE(width);
        test::UiTestWindow w({width, 900});
        auto *route =
            w.host->showDialog(new NoticeDialog(u"Error"_s, u"Unable to get email from this token"_s));
        ASSERT_TRUE(test::waitUntil([&] { return route->content()->isVisible(); }));
        QCoreApplication::processEvents();
        // The route's box has to be the scroll area around the content; if it is not, the cast
        // gives null and the test stops before using it.
        auto *frame = qobject_cast<QAbstractScrollArea *>(route->box());
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->verticalScrollBar()->isVisible());
        EXPECT_FALSE(frame->horizontalScrollBar()->isVisible());
        // Equal sizes mean that the content neither runs past the viewport nor leaves part of it
        // unfilled.
        EXPECT_EQ(route->content()->size(), frame->viewport()->size());
    }
}

TEST(WarningDialog, TheIconStandsBesideTheQuestion)
{
    test::UiTestWindow w;
    const QString message = u"Are you sure you want to delete this section?"_s;
    auto *dialog = new WarningDialog(message, {}, {});
    w.host->showDialog(dialog);
    QCoreApplication::processEvents();
    auto *mark = dialog->findChild<IconView *>();
    QLabel *body = nullptr;
    for (auto *label : dialog->findChildren<QLabel *>())
        if (label->text() == message)
            body = label;
    ASSERT_TRUE(mark && body);
    // Both rectangles are mapped into the dialog, since the icon and the label need not share a
    // parent.
    const QRect iconBox(mark->mapTo(dialog, QPoint(0, 0)), mark->size());
    const QRect textBox(body->mapTo(dialog, QPoint(0, 0)), body->size());
    EXPECT_LE(iconBox.right(), textBox.left()) << "beside, not above";
    // Two spans overlap when each starts before the other ends: an icon at rows 20 to 51 and text
    // at 30 to 49 pass both checks.
    EXPECT_LT(iconBox.top(), textBox.bottom());
    EXPECT_GT(iconBox.bottom(), textBox.top());
}

TEST(ProtectedFilesWarningDialog, RowsScrollFromSixFilesOn)
{
    test::UiTestWindow w;
    auto names = [](int n) {
        QStringList files;
        for (int i = 1; i <= n; ++i)
            files << u"file %1.pdf"_s.arg(i);
        return files;
    };

    // This dialog is never shown, only its text is read, so the test still owns it and deletes it
    // itself.
    auto *one = new ProtectedFilesWarningDialog(names(1), {});
    EXPECT_EQ(one->text(),
              u"You have selected 1 protected file(s). Please reupload them or unselect them before "
              u"continuing:"_s);
    delete one;

    int ok = 0;
    auto *five = new ProtectedFilesWarningDialog(names(5), [&] { ++ok; });
    w.host->showDialog(five);
    QCoreApplication::processEvents();
    EXPECT_EQ(five->fileList()->model()->rowCount(), 5);
    // Up to five files the list is exactly as high as its rows, which leaves its scroll bar no
    // range.
    EXPECT_EQ(five->fileList()->height(), 5 * ProtectedFilesWarningDialog::kRowHeight);
    EXPECT_EQ(five->fileList()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(five->okButton()->size(), QSize(100, 40));
    five->okButton()->click();
    EXPECT_EQ(ok, 1);
    w.host->closeAll();

    auto *six = new ProtectedFilesWarningDialog(names(6), {});
    w.host->showDialog(six);
    QCoreApplication::processEvents();
    // With the sixth file the list's container takes a fixed height instead of growing, and the
    // rows that do not fit give the scroll bar a range.
    EXPECT_EQ(six->fileList()->parentWidget()->height(), ProtectedFilesWarningDialog::kScrollingHeight);
    EXPECT_GT(six->fileList()->verticalScrollBar()->maximum(), 0);
}

TEST(GeneralBottomSheet, TitleIsOptionalAndTheChildFollowsAfterTwentyPixels)
{
    test::UiTestWindow w;
    auto *child = new QLabel(u"Labels"_s);
    auto *untitled = new GeneralBottomSheet(std::nullopt, child);
    w.host->showBottomSheet(untitled);
    QCoreApplication::processEvents();
    EXPECT_FALSE(untitled->titleLabel());
    EXPECT_EQ(child->y(), 20);
    // The space above the child stays without a title, and 32 pixels follow below: a child 16 high
    // makes a sheet of 68.
    EXPECT_EQ(untitled->height(), 20 + child->height() + 32);
    EXPECT_EQ(untitled->width(), 1280);

    auto *titled = new GeneralBottomSheet(u"Filter Documents By Labels"_s, new QLabel(u"Labels"_s));
    w.host->showBottomSheet(titled);
    QCoreApplication::processEvents();
    ASSERT_TRUE(titled->titleLabel());
    EXPECT_EQ(titled->titleLabel()->y(), 16);
    // QRect::bottom() is the title's last row, so 1 is added to get the first row below it. A
    // title at 16 that is 24 high ends at row 39, and the child starts at 60.
    EXPECT_EQ(titled->child()->y(), titled->titleLabel()->geometry().bottom() + 1 + 20);
}

} // namespace
} // namespace vesparo
