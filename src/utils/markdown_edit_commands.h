#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextList>

#include <memory>
#include <optional>

class QString;
class QTextCursor;
class QTextDocument;

namespace vesparo {

// The section editor's commands on its document: the toolbar's formats of blocks and text, the paste of
// markdown and the keys around a rule, each one edit made through a cursor. Each keeps to the shapes that
// markdown holds where it can, and the clean-up after the edit (`MarkdownNormaliser`) does the rest.
class MarkdownEditCommands {
public:
    // The blocks a command changes: those of the selection, or the caret's.
    static QList<QTextBlock> selectedBlocks(const QTextCursor &cursor);

    // Merges `format` into the selection; without one, into the word the caret is inside, and nowhere when
    // the caret stands after a word or between words (what is typed next takes it then).
    static void mergeCharFormat(const QTextCursor &cursor, const QTextCharFormat &format);
    // Takes the selection's emphasis and code back to plain text, keeping its images and link addresses.
    static void clearFormatting(const QTextCursor &cursor);
    // Makes each selected line a heading of `level` (0: text), but rules, code and cells; an item leaves its
    // list to be one.
    static void setHeadingLevel(const QTextCursor &cursor, int level);
    // Makes the selected lines items of a list of `style` (a task list with `checklist`), or, when they all
    // are, takes them out of it.
    static void toggleList(const QTextCursor &cursor, int style, bool checklist);
    // Quotes the selected lines, or, when they all are, unquotes them.
    static void toggleQuote(const QTextCursor &cursor);

    // A markdown text read as a long section opens: in parts (`MarkdownSectionText::splitIntoChunks`), each
    // read on its own after the ones before, going on with the list it was cut from, into a document of its
    // own. Qt's reader takes time growing faster than the text it reads at once; read so, each part costs
    // what its own size does, and a caller may let the window paint between the parts.
    class PartReader {
    public:
        // Parts of a paste are smaller than a section's, so that reading one stays near a frame's time.
        static constexpr qsizetype kPartLimit = 8000;

        explicit PartReader(QString markdown, qsizetype partLimit = kPartLimit);
        ~PartReader();
        Q_DISABLE_COPY_MOVE(PartReader)

        // Reads the next part; false when every part was read already.
        bool readNext();
        bool atEnd() const { return m_next >= m_parts.size(); }
        // Characters of the text in the parts read so far, and in all.
        qsizetype readSize() const { return m_readSize; }
        qsizetype size() const { return m_markdown.size(); }
        const QString &markdown() const { return m_markdown; }
        const QTextDocument &document() const { return *m_document; }

    private:
        QString m_markdown;
        QStringList m_parts;
        qsizetype m_next = 0;
        qsizetype m_readSize = 0;
        std::unique_ptr<QTextDocument> m_document;
    };

    // Inserts `markdown` in place of the cursor's selection, as one edit; the cursor then stands after what
    // went in. Into code it goes as text; into a table's cell, blocks go in as the cell's one line.
    static void pasteMarkdown(QTextCursor &cursor, const QString &markdown);
    // The same with the text read already, every part of it.
    static void pasteRead(QTextCursor &cursor, const PartReader &read);

    // Deletes the selection as one edit. When nothing is left, the one line left is a plain one, as an empty
    // section opens: Qt would leave it the kind of the selection's last line (an item, a quote), which shows
    // but saves as nothing.
    static void deleteSelection(QTextCursor &cursor);

    // Enter on a rule's line opens a paragraph below rather than a second rule; Backspace at the start of the
    // line below an empty rule takes the rule away rather than pulling the line into it. Each returns whether
    // it did so.
    static bool enterOnRule(QTextCursor &cursor);
    static bool backspaceUnderRule(QTextCursor &cursor);

    // Makes the list that `head` begins go on with the list it stands in when the part of a long text it
    // came from (`part`) is read after the part before (`before`): read alone, a part cut inside a list
    // (at a line, or at a blank line between its items) begins a list of its own. The list goes on where
    // markdown's reader would read one: of one kind, depth, quote and delimiter, with nothing between but
    // the lines of its items.
    static void continueList(const QTextBlock &head, const QString &before, const QString &part);

    // Puts `part`, a part of a long text read after the part before (`before`), at the end of `doc` in
    // blocks of its own, going on with the list it was cut from; answers where it begins and ends.
    static std::pair<int, int> appendPart(QTextDocument &doc, const QString &before, const QString &part);

    // What kind of line a block is, to give it back to the cursor's block after an edit merged it away: a
    // list goes away with its last item (a format naming it would then name nothing), so it is made again.
    struct BlockKind {
        QTextBlockFormat format;
        QTextCharFormat chars;
        QPointer<QTextList> list;
        std::optional<QTextListFormat> listFormat;

        explicit BlockKind(const QTextBlock &block);
        void restore(QTextCursor &cursor) const;
    };
};

} // namespace vesparo
