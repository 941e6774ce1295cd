// The section editor in the report page, over the local service: what the user does to a long section, whose
// parts load as they scroll, is what the service stores.

#include "ui/report_detail/report_detail_ui_fixture.h"

#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

namespace vesparo {
namespace {

class SectionEditorPageTest : public test::ReportDetailUiFixture {
protected:
    SectionEditSheet *editFirstSection()
    {
        view->editSection(0);
        SectionEditSheet *sheet = nullptr;
        const bool shown = test::waitUntil([&] {
            sheet =
                qobject_cast<SectionEditSheet *>(view->editRoute() ? view->editRoute()->content() : nullptr);
            return sheet && sheet->isEditorShown();
        });
        return shown ? sheet : nullptr;
    }
};

QString paragraphs(const QString &word, qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += (i ? u"\n\n"_s : QString()) + word + u' ' + QString::number(i) + u": "_s +
                QString(u"words "_s).repeated(60).trimmed();
    return text;
}

// In a narrow window every toolbar control keeps the width its text needs, the heading picker's choices
// readable, and none runs past the toolbar or over the text.
TEST_F(SectionEditorPageTest, TheToolbarFitsANarrowWindow)
{
    signInAs(local::demoAccount());
    open(kCarter, kChronology, {470, 800});
    SectionEditSheet *sheet = editFirstSection();
    ASSERT_TRUE(sheet);
    auto *picker = sheet->findChild<QComboBox *>();
    ASSERT_TRUE(picker);
    QWidget *toolbar = picker->parentWidget();
    QTextEdit *editor = sheet->editing()->editor();
    const auto laidOut = [&] {
        const QRect bar(toolbar->mapTo(sheet, QPoint(0, 0)), toolbar->size());
        const QRect text(editor->mapTo(sheet, QPoint(0, 0)), editor->size());
        if (bar.intersects(text) || bar.right() > sheet->width())
            return false;
        for (QWidget *control : toolbar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (control->isVisible() && (control->width() < control->sizeHint().width() ||
                                         !toolbar->rect().contains(control->geometry())))
                return false;
        return true;
    };
    EXPECT_TRUE(test::waitUntil(laidOut))
        << "picker " << picker->width() << " of " << picker->sizeHint().width();

    // Opened, its list is as wide as its longest choice needs, padding and frame included.
    picker->showPopup();
    QAbstractItemView *list = picker->view();
    ASSERT_TRUE(test::waitUntil([&] { return list->isVisible(); }));
    EXPECT_GE(list->width(), list->sizeHintForColumn(0) + 2 * list->frameWidth());
    picker->hidePopup();
}

// Select all covers the whole section, loaded or not: deleting it and pasting leaves only the paste.
TEST_F(SectionEditorPageTest, SelectAllDeleteAndPasteReplaceTheWholeLongSection)
{
    signInAs(local::demoAccount());
    const QString old = paragraphs(u"Old"_s, 80000);
    storedReport().sections[0].markdown = u"# Summary\n\n"_s + old;
    open(kCarter, kChronology);
    SectionEditSheet *sheet = editFirstSection();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->editing()->hasMoreChunks());

    QTextEdit *editor = sheet->editing()->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    const QString pasted = paragraphs(u"New"_s, 40000);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Scrolling to the end loads nothing more.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    test::processEventsFor(std::chrono::milliseconds(2 * ReportSectionEditing::kLoadMoreDelayMs));
    EXPECT_FALSE(editor->toPlainText().contains(u"Old"_s));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view->editRoute(); }));

    EXPECT_EQ(storedReport().sections[0].markdown.toStdString(),
              QString(u"# Summary\n\n"_s + pasted).toStdString());
}

} // namespace
} // namespace vesparo
