// The markdown writer, as the section editor opens a section and saves it. Properties:
// - kept: the editor shows every word, image and address of the section as Qt reads it;
// - read: what it shows, written, reads back into what it showed, every block as deep;
// - again: writing that reading gives the same text, so a section saved twice stays as it was.
// Where Qt's reader gives a shape that no markdown gives, the editor shows the shape the writer gives it:
// that the writer finds a shape's markdown wherever one exists is held by its test table instead, which
// keeps each shape the fuzzing here found.
// FUZZ_PROPERTIES=kept,read,again checks only those named (all by default).

#include "fuzz_support.h"
#include "utils/markdown_describe.h"
#include "utils/markdown_features.h"
#include "utils/markdown_writer.h"

#include <QRegularExpression>
#include <QTextBlock>

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {

// Every word of a document, blanks and control characters (which show nothing) left out, with each image's
// alt text, address and title, and the address of each link over text, in order. Qt reads an image's alt
// text in pieces, an image a character, that the writer joins: images side by side with one address are one.
// An image with no alt text, address or title, or a link over blanks, says nothing.
QString words(const QTextDocument &document)
{
    const auto shown = [](const QString &text) {
        QString out;
        for (const QChar c : text)
            if (!c.isSpace() && c.category() != QChar::Other_Control)
                out += c;
        return out;
    };
    QString out;
    QString image;     // the end of the image written last, where nothing came after it
    bool link = false; // the text written last was a link's, to `href`
    QString href;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat f = format.toImageFormat();
                // Qt gives each image of a run the format of the piece it stands for.
                const QString alt =
                    shown(f.stringProperty(QTextFormat::ImageAltText)).repeated(fragment.length());
                const QString end =
                    u"]("_s + f.name() + u' ' + f.stringProperty(QTextFormat::ImageTitle) + u')';
                if (alt.isEmpty() && end == u"]( )"_s)
                    continue;
                if (!image.isEmpty() && image == end && out.endsWith(end))
                    out.insert(out.size() - end.size(), alt);
                else
                    out += u"!["_s + alt + end;
                image = end;
                continue;
            }
            const QString text = shown(fragment.text());
            if (text.isEmpty())
                continue;
            image.clear();
            // A link's text can come in runs of several formats: its address is told once, before them.
            if (format.isAnchor() && (!link || format.anchorHref() != href))
                out += u'<' + format.anchorHref() + u'>';
            link = format.isAnchor();
            href = format.anchorHref();
            out += text;
        }
    return out;
}

} // namespace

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
    QTextDocument shown;
    MarkdownWriter::readAsSaved(shown, markdown);
    if (fuzz::checks("kept"))
        fuzz::check(words(first) == words(shown), "the editor shows every word",
                    u"--- markdown\n"_s + markdown + u"\n--- read\n"_s + markdown::describe(first) +
                        u"\n--- shown\n"_s + markdown::describe(shown) + u"\n--- words read\n"_s +
                        words(first) + u"\n--- words shown\n"_s + words(shown));
    const QString written = MarkdownWriter::write(shown);
    QTextDocument second;
    readMarkdown(second, written);
    const QString before = markdown::describe(shown);
    const QString after = markdown::describe(second);
    if (fuzz::checks("read"))
        fuzz::check(before == after && markdown::describeDepths(shown) == markdown::describeDepths(second),
                    "what the editor shows, written, reads back the same",
                    u"--- markdown\n"_s + markdown + u"\n--- written\n"_s + written + u"\n--- shown\n"_s +
                        before + u"\n--- read back\n"_s + after);
    const QString again = MarkdownWriter::write(second);
    if (fuzz::checks("again"))
        fuzz::check(again == written, "writing twice gives the same text",
                    u"--- written\n"_s + written + u"\n--- again\n"_s + again);
    return 0;
}
