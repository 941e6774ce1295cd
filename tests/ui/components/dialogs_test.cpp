#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/protected_files_warning_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/components/wrapping_label.h"

#include "ui/ui_test_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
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
    while (token.size() < 260)
        token += QChar(char16_t(u'A' + token.size() % 26)) + QString::number(token.size() % 10);
    token.truncate(260);
    struct Case {
        const char *name;
        std::function<AlertDialogFrame *()> make;
        QString text;
        int maxWidth;
    };
    const Case cases[] = {
        {"a notice's message", [&] { return new NoticeDialog(u"Error"_s, u"Failed: "_s + token); },
         u"Failed: "_s + token, 350},
        {"a notice's title", [&] { return new NoticeDialog(token, u"Failed"_s); }, token, 350},
        {"a warning's question", [&] { return new WarningDialog(u"Delete "_s + token + u"?"_s, {}, {}); },
         u"Delete "_s + token + u"?"_s, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow w;
        auto *dialog = c.make();
        w.host->showDialog(dialog);
        QCoreApplication::processEvents();
        QLabel *label = nullptr;
        for (auto *l : dialog->findChildren<QLabel *>()) {
            if (QString(l->text()).remove(QChar(0x200B)) == c.text)
                label = l;
        }
        ASSERT_TRUE(label);
        EXPECT_LE(label->width(), c.maxWidth);
        // Every line of the text fits the label, and the label is as tall as its lines.
        const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                              Qt::TextWordWrap, label->text());
        EXPECT_LE(lines.width(), label->width());
        EXPECT_GT(lines.height(), 5 * label->fontMetrics().lineSpacing());
        EXPECT_GE(label->height(), lines.height());
        EXPECT_TRUE(w.window->rect().contains(QRect(label->mapTo(w.window.get(), QPoint()), label->size())));

        // What is copied is the text as it was given.
        auto *wrapping = qobject_cast<WrappingLabel *>(label);
        ASSERT_TRUE(wrapping);
        EXPECT_EQ(wrapping->plainText(), c.text);
        wrapping->setSelection(0, int(label->text().size()));
        wrapping->copySelection();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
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
    const QRect iconBox(mark->mapTo(dialog, QPoint(0, 0)), mark->size());
    const QRect textBox(body->mapTo(dialog, QPoint(0, 0)), body->size());
    EXPECT_LE(iconBox.right(), textBox.left()) << "beside, not above";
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
    EXPECT_EQ(five->fileList()->height(), 5 * ProtectedFilesWarningDialog::kRowHeight);
    EXPECT_EQ(five->fileList()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(five->okButton()->size(), QSize(100, 40));
    five->okButton()->click();
    EXPECT_EQ(ok, 1);
    w.host->closeAll();

    auto *six = new ProtectedFilesWarningDialog(names(6), {});
    w.host->showDialog(six);
    QCoreApplication::processEvents();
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
    EXPECT_EQ(untitled->height(), 20 + child->height() + 32);
    EXPECT_EQ(untitled->width(), 1280);

    auto *titled = new GeneralBottomSheet(u"Filter Documents By Labels"_s, new QLabel(u"Labels"_s));
    w.host->showBottomSheet(titled);
    QCoreApplication::processEvents();
    ASSERT_TRUE(titled->titleLabel());
    EXPECT_EQ(titled->titleLabel()->y(), 16);
    EXPECT_EQ(titled->child()->y(), titled->titleLabel()->geometry().bottom() + 1 + 20);
}

} // namespace
} // namespace vesparo
