// The markdown writer: markdown read into a document and written back reads into the same document, and
// writing that document again gives the same text, so a section saved without edits stays as it was.
// FUZZ_PROPERTIES=read,again checks only those named (all by default).

#include "fuzz_support.h"
#include "utils/markdown_describe.h"
#include "utils/markdown_features.h"
#include "utils/markdown_writer.h"

#include <QRegularExpression>
#include <QTextBlock>

using namespace vesparo;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString markdown = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Qt reads a 0 character as a replacement character followed by the 0 itself, so a document holding
    // one can never read back the same; text never holds one.
    markdown.remove(QChar(0));
    // An empty list item is where Qt's reader already loses the text's shape (it drops the item, hands its
    // list to the block before, and nests what follows under lists that show nothing): the writer cannot
    // give back what the first reading lost. Where the item is dropped nothing of it is left in the
    // document, so a line holding only a marker (or a marker and an empty heading, as empty to the reader)
    // is enough to tell; the editor's own empty items are tested on their own.
    static const QRegularExpression emptyItem(
        uR"(^[ \t>]*(?:[-+*]|\d{1,9}[.)])(?:[ \t]+#{1,6}(?:[ \t]+#*)?)?[ \t]*$)"_s,
        QRegularExpression::MultilineOption);
    if (markdown.contains(emptyItem))
        return 0;
    QTextDocument first;
    readMarkdown(first, markdown);
    // Nor where an item is left as an empty block, or nests deeper than the writer writes (that is written
    // flat, its text kept).
    for (QTextBlock b = first.begin(); b.isValid(); b = b.next())
        if ((b.textList() && b.text().trimmed().isEmpty()) ||
            b.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) >= MarkdownWriter::kMaxDepth ||
            (b.textList() && b.textList()->format().indent() >= MarkdownWriter::kMaxDepth))
            return 0;
    const QString written = MarkdownWriter::write(first);
    QTextDocument second;
    readMarkdown(second, written);
    const QString before = markdown::describe(first);
    const QString after = markdown::describe(second);
    if (fuzz::checks("read"))
        fuzz::check(before == after, "written markdown reads into the same document",
                    u"--- markdown\n"_s + markdown + u"\n--- written\n"_s + written + u"\n--- read\n"_s +
                        before + u"\n--- read back\n"_s + after);
    const QString again = MarkdownWriter::write(second);
    if (fuzz::checks("again"))
        fuzz::check(again == written, "writing twice gives the same text",
                    u"--- written\n"_s + written + u"\n--- again\n"_s + again);
    return 0;
}
