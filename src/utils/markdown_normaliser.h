#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextBlock;
class QTextDocument;

namespace vesparo {

// Brings a document an editor changed into a shape markdown can hold, so that what the editor shows is what
// reads back after a save: the shapes Qt's reader never gives (text on a rule's line, a heading in a quote,
// a cell or an item, code with emphasis or an image, a fence or a rule inside a list, a cell of two lines,
// items of one list quoted apart, a list taken up again after another one) become the nearest one it does.
//
// A document already in shape is left as it is: every change is made only where a block needs it, so that
// running the clean-up after an edit that needed none adds nothing to the undo history.
class MarkdownNormaliser {
public:
    // Normalises the blocks holding the characters `from` to `to` and the block on either side. The changes
    // join the document's last edit, so that one undo takes back an edit and its clean-up together. Returns
    // whether anything changed.
    static bool normalise(QTextDocument &document, int from, int to);
    static bool normalise(QTextDocument &document);

    // What markdown cannot write at all, taken out of a copy about to be written: line breaks that open or
    // close a block (a break inside one parts it in two of its kind) and empty list items.
    static void prepareForWriting(QTextDocument &document);

    // The pieces the editor's own commands share with the clean-up.
    static bool isRule(const QTextBlock &block);
    // Whether `document` shows nothing: one empty line, and not a rule's or code's, which show without text.
    static bool showsNothing(const QTextDocument &document);
    static bool isCode(const QTextBlock &block);
    // A block quoted `level` deep (0: not quoted), indented as Qt's reader indents each level of quote.
    static void setQuoteLevel(QTextBlockFormat &format, int level);
    // Takes `block`, an item, out of its list: a line of its own kind, with no marker or indent.
    static void takeOutOfList(const QTextBlock &block);
    // `format` for text: without what makes it an image's (right after an image the caret's format is the
    // image's, and text inserted with it would save as copies of the image), its emphasis kept.
    static QTextCharFormat textFormat(const QTextCharFormat &format);
    // The format to type with, given the format of the character before the caret and the editor's: right
    // after an image that is the image's, and text typed with it would save as copies of the image; code
    // holds no emphasis in markdown, and cleaned up after a typed character that would be an undo step of
    // its own, which an undo takes back alone.
    static QTextCharFormat typingFormat(const QTextCharFormat &before, const QTextCharFormat &current);
    // Whether a block holds plain text only: no image, link, code or emphasis (bold without a heading's size
    // is bold written in a heading, "# Top**a**").
    static bool isPlainText(const QTextBlock &block);
    // The characters of a heading of `level` as Qt's reader gives them (0: of plain text).
    static QTextCharFormat headingCharFormat(int level);
    // A plain paragraph at the quote level of `format`.
    static QTextBlockFormat paragraphLike(const QTextBlockFormat &format);
};

} // namespace vesparo
