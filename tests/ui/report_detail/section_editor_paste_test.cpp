// A long markdown text pasted into the section editor with Ctrl+V: read in parts, with the window painted
// and the progress shown between them, and in the end the same document as the whole text read at once.

#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/markdown_describe.h"
#include "utils/markdown_features.h"
#include "utils/markdown_normaliser.h"

#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// About 120,000 characters whose parts meet inside what reads differently when cut: a list of 600 items
// without a blank line, lists nested three deep, numbered lists, code fences, tables and quotes.
QString longMixedMarkdown()
{
    QString md = u"Findings of the review, *in order*.\n\n"_s;
    for (int i = 0; i < 600; ++i)
        md += u"- Visit %1 at the clinic, **noted** with [page %1](https://viewer.example/f#page=%1)\n"_s.arg(
            i);
    md += u"\n"_s;
    for (int s = 0; s < 110; ++s) {
        const QString n = QString::number(s);
        md += u"## Visit "_s + n + u"\n\nSeen by Dr. Smith for *follow up* of `L4-L5`.\n\n"_s;
        md += u"1. First step\n2. Second step\n   - under it\n     - deeper\n\n"_s;
        md += u"| Date | Finding |\n|:---|---:|\n"_s;
        for (int row = 0; row < 8; ++row)
            md += u"| 2021-0"_s + QString::number(row + 1) + u"-1"_s + n.right(1) +
                  u" | tender, **limited** |\n"_s;
        md += u"\n```\nvitals "_s + n +
              u"\npulse 72\n\n  indented\n```\n\n> Quoted from the chart, *verbatim*.\n\n"_s;
    }
    return md;
}

// The document a whole text reads into in the editor: read at once and cleaned up as an edit is.
std::string readWhole(const QString &markdown)
{
    QTextDocument doc;
    readMarkdown(doc, markdown);
    MarkdownNormaliser::normalise(doc);
    MarkdownNormaliser::prepareForWriting(doc);
    return markdown::describe(doc).toStdString();
}

struct Editor {
    explicit Editor(const QString &markdown = {})
        : editing(std::make_unique<ReportSectionEditing>(MarkdownSection{u"Findings"_s, markdown, 0, {}}))
    {
        editing->resize(900, 600);
        editing->show();
    }
    QTextEdit *text() const { return editing->editor(); }
    void paste(const QString &s) const
    {
        QApplication::clipboard()->setText(s);
        QTest::keyClick(text(), Qt::Key_V, Qt::ControlModifier);
    }
    QWidget *progressRow() const { return editing->findChild<QWidget *>(u"pasteProgressRow"_s); }
    bool pasting() const { return progressRow() && progressRow()->isVisible(); }
    std::string shape() const { return markdown::describe(*editing->documentToSave()).toStdString(); }

    std::unique_ptr<ReportSectionEditing> editing;
};

TEST(SectionEditorPaste, ALongPasteGoesInPartByPartAndReadsAsTheWholeText)
{
    const QString markdown = longMixedMarkdown();
    ASSERT_GT(markdown.size(), 100000);
    Editor e;
    QSignalSpy changes(e.text()->document(), &QTextDocument::contentsChanged);
    e.paste(markdown);
    // Read over several turns of the event loop: the progress shows and grows, and nothing is in yet.
    ASSERT_TRUE(e.pasting());
    EXPECT_TRUE(e.text()->isReadOnly());
    auto *bar = e.progressRow()->findChild<QProgressBar *>();
    ASSERT_TRUE(bar);
    const int first = bar->value();
    ASSERT_TRUE(test::waitUntil([&] { return !e.pasting() || bar->value() > first; }, 60s));
    ASSERT_TRUE(test::waitUntil([&] { return !e.pasting(); }, 60s));
    EXPECT_FALSE(e.text()->isReadOnly());
    EXPECT_EQ(e.shape(), readWhole(markdown));
    // The caret stands after what went in, and one undo takes all of it back.
    EXPECT_EQ(e.text()->textCursor().position(), e.text()->document()->characterCount() - 1);
    QTest::keyClick(e.text(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(e.text()->document()->isEmpty());
}

// Into the middle of a line, the first part joins the text before the caret and the last the text after it,
// as a paste read at once does; Save while the parts are read saves them in.
TEST(SectionEditorPaste, APasteInsideALineJoinsItsEndsAndSaveWaitsForIt)
{
    const QString markdown = u"middle\n\n"_s + longMixedMarkdown() + u"\n\nlast words"_s;
    Editor e(u"Before after."_s);
    QTextCursor caret(e.text()->document());
    caret.setPosition(7);
    e.text()->setTextCursor(caret);
    e.paste(markdown);
    ASSERT_TRUE(e.pasting());
    QSignalSpy saved(e.editing.get(), &ReportSectionEditing::finishEditing);
    QTest::mouseClick(e.editing->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(e.pasting());
    EXPECT_EQ(e.shape(), readWhole(u"Before "_s + markdown + u"after."_s));
    const QString text = saved.at(0).at(1).toString();
    EXPECT_TRUE(text.startsWith(u"Before middle\n\n"_s)) << text.left(80).toStdString();
    EXPECT_TRUE(text.endsWith(u"last wordsafter."_s)) << text.right(80).toStdString();
}

// A list pasted into an item goes on with the item's list: saved and opened again, every item keeps its
// bullet (a list of its own was written with another bullet, which reads back hollow).
TEST(SectionEditorPaste, AListPastedIntoAnItemJoinsItsList)
{
    const struct {
        const char *section;
        const char *pasted;
    } cases[] = {{"- a\n- bb\n- c", "x\n\n- y\n- z"},
                 {"- a\n- bb\n- c", "- y\n  - nested\n- z"},
                 {"1. a\n2. bb\n3. c", "x\n\n1. y\n2. z"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        Editor e(QString::fromUtf8(c.section));
        QTextCursor caret(e.text()->document());
        caret.setPosition(e.text()->toPlainText().indexOf(u"bb"_s) + 1);
        e.text()->setTextCursor(caret);
        e.paste(QString::fromUtf8(c.pasted));
        ASSERT_TRUE(test::waitUntil([&] { return !e.pasting(); }));
        const QString saved = e.editing->assembledMarkdown();
        Editor reopened(saved);
        QTextDocument *doc = reopened.text()->document();
        const QTextList *top = doc->begin().textList();
        ASSERT_TRUE(top) << saved.toStdString();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            ASSERT_TRUE(b.textList()) << saved.toStdString();
            if (b.textList()->format().indent() == 1)
                EXPECT_EQ(b.textList(), top) << b.text().toStdString() << "\n" << saved.toStdString();
            else
                EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc) << saved.toStdString();
        }
    }
}

// A paste that ends an item and its list leaves the list nested in that item at the list's depth, next to the
// rest of the list: two lists of one bullet side by side, which markdown reads as one. Written as two, the
// second took another bullet and reopened hollow.
TEST(SectionEditorPaste, ItemsAfterAListSplitByAPasteKeepTheirBulletsOnceSaved)
{
    // Each line, with its bullet where it is an item.
    const auto bullets = [](const QTextDocument &doc) {
        std::string out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            out += b.text().toStdString();
            if (const QTextList *list = b.textList())
                out += " (" + std::to_string(int(list->format().style())) + " at " +
                       std::to_string(list->format().indent()) + ")";
            out += "\n";
        }
        return out;
    };
    const struct {
        const char *section;
        const char *pasted;
    } cases[] = {{"- a\n- bb\n  - n\n- c", "x\n\n* y\n* z\n\nw"},
                 {"- a\n- bb\n  - n\n  - m\n- c\n- d", "x\n\n* y\n\nw"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        Editor e(QString::fromUtf8(c.section));
        QTextCursor caret(e.text()->document());
        caret.setPosition(e.text()->toPlainText().indexOf(u"bb"_s) + 2);
        e.text()->setTextCursor(caret);
        e.paste(QString::fromUtf8(c.pasted));
        ASSERT_TRUE(test::waitUntil([&] { return !e.pasting(); }));
        const QString saved = e.editing->assembledMarkdown();
        Editor reopened(saved);
        EXPECT_EQ(bullets(*reopened.text()->document()), bullets(*e.text()->document()))
            << saved.toStdString();
    }
}

} // namespace
} // namespace vesparo
