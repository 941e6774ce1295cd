#include "utils/markdown_edit_commands.h"

#include "utils/markdown_features.h"
#include "utils/markdown_normaliser.h"
#include "utils/markdown_section_text.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

using Normaliser = MarkdownNormaliser;

// A table's cell is one line of markdown: blocks pasted into it (a table, a list, a heading) go in as that
// line's text, their images, links and emphasis kept, one block after another with a space.
void pasteIntoCell(QTextCursor &cursor, const QTextDocument &probe)
{
    QTextCharFormat base = Normaliser::textFormat(cursor.charFormat());
    base.setAnchor(false);
    base.clearProperty(QTextFormat::AnchorHref);
    base.clearProperty(QTextFormat::AnchorName);
    base.clearProperty(QTextFormat::FontSizeAdjustment);
    bool firstBlock = true;
    for (QTextBlock b = probe.begin(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty())
            continue;
        if (!std::exchange(firstBlock, false))
            cursor.insertText(u" "_s, base);
        const bool heading = b.blockFormat().headingLevel() > 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat c = fragment.charFormat();
            QString text = fragment.text();
            for (QChar &ch : text)
                if (ch == u'\t' || ch == QChar::LineSeparator)
                    ch = u' ';
            if (c.isImageFormat()) {
                cursor.insertText(text, c);
                continue;
            }
            // A heading's size and weight are the heading's, not the text's.
            if (heading) {
                c.clearProperty(QTextFormat::FontSizeAdjustment);
                c.clearProperty(QTextFormat::FontWeight);
            }
            QTextCharFormat merged = base;
            merged.merge(c);
            cursor.insertText(text, merged);
        }
    }
}

// The delimiter of a numbered item ("." or ")"; nothing for a bullet): of the first item of `part`, and of
// the last item of `before` behind the same indent and quote marks, which markdown reads as the same list
// when the two delimiters are the same.
bool sameDelimiter(const QString &before, const QString &part)
{
    static const QRegularExpression item(u"^((?:[ \\t]*>)*[ \\t]*)(?:[-*+]|\\d{1,9}([.)]))(?:[ \\t]|$)"_s,
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch head = item.match(part);
    if (!head.hasMatch())
        return true;
    QString last;
    for (QRegularExpressionMatchIterator it = item.globalMatch(before); it.hasNext();)
        if (const QRegularExpressionMatch m = it.next(); m.captured(1) == head.captured(1))
            last = m.captured(2);
    return last == head.captured(2);
}

} // namespace

QList<QTextBlock> MarkdownEditCommands::selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        blocks << b;
        if (b == last)
            break;
    }
    return blocks;
}

MarkdownEditCommands::BlockKind::BlockKind(const QTextBlock &block)
    : format(block.blockFormat())
    , chars(block.charFormat())
    , list(block.textList())
{
    format.clearProperty(QTextFormat::ObjectIndex);
    if (list)
        listFormat = list->format();
}

void MarkdownEditCommands::BlockKind::restore(QTextCursor &cursor) const
{
    cursor.setBlockFormat(format);
    cursor.setBlockCharFormat(chars);
    if (list)
        list->add(cursor.block());
    else if (listFormat)
        cursor.createList(*listFormat);
}

void MarkdownEditCommands::mergeCharFormat(const QTextCursor &cursor, const QTextCharFormat &format)
{
    if (cursor.hasSelection()) {
        QTextCursor(cursor).mergeCharFormat(format);
        return;
    }
    // Inside a word the word changes; anywhere else (after a word, between words) only what is typed next
    // does, so a word just finished is never changed behind the caret.
    const QString text = cursor.block().text();
    const int at = cursor.positionInBlock();
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark(); };
    if (at > 0 && at < text.size() && isWordChar(text.at(at - 1)) && isWordChar(text.at(at))) {
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        word.mergeCharFormat(format);
    }
}

void MarkdownEditCommands::clearFormatting(const QTextCursor &cursor)
{
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    struct Run {
        int at, length;
        QTextCharFormat plain;
    };
    QList<Run> runs; // collected first: a format change splits fragments
    for (const QTextBlock &b : selectedBlocks(cursor)) {
        const int level = b.blockFormat().headingLevel();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            const QTextCharFormat c = fragment.charFormat();
            // Only the text's own look goes: an image stays an image (a plain format would leave a bare
            // object that saves as nothing, and that Qt's layout cannot undo), and a link keeps its address.
            if (start >= end || c.isImageFormat())
                continue;
            QTextCharFormat plain = Normaliser::headingCharFormat(level);
            if (c.isAnchor()) {
                plain.setAnchor(true);
                plain.setAnchorHref(c.anchorHref());
                plain.setForeground(c.foreground());
            }
            runs.append({start, end - start, plain});
        }
    }
    QTextCursor edit = cursor;
    edit.beginEditBlock();
    for (const auto &[at, length, plain] : std::as_const(runs)) {
        QTextCursor run(cursor.document());
        run.setPosition(at);
        run.setPosition(at + length, QTextCursor::KeepAnchor);
        run.setCharFormat(plain);
    }
    edit.endEditBlock();
}

void MarkdownEditCommands::setHeadingLevel(const QTextCursor &cursor, int level)
{
    QTextCursor edit = cursor;
    edit.beginEditBlock();
    // Each block changes its own level, nothing else: a format set whole from the caret's block would make
    // a rule or code of every line after it.
    for (const QTextBlock &b : selectedBlocks(cursor)) {
        // A rule, a line of code and a table's cell are never headings; an item leaves its list to be one.
        if (Normaliser::isRule(b) || Normaliser::isCode(b) || QTextCursor(b).currentTable())
            continue;
        if (level > 0 && b.textList())
            Normaliser::takeOutOfList(b);
        QTextCursor at(b);
        QTextBlockFormat heading;
        heading.setHeadingLevel(level);
        at.mergeBlockFormat(heading);
        // Text that is no longer a heading loses the heading's size in the clean-up after this edit.
        if (level > 0) {
            at.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            at.mergeCharFormat(Normaliser::headingCharFormat(level));
        }
    }
    edit.endEditBlock();
}

void MarkdownEditCommands::toggleList(const QTextCursor &cursor, int style, bool checklist)
{
    QTextCursor edit = cursor;
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    // Markdown has no rule, fence or table inside an item: those lines stay as they are.
    auto canBeItem = [](const QTextBlock &b) {
        return !Normaliser::isRule(b) && !Normaliser::isCode(b) && !QTextCursor(b).currentTable();
    };
    auto isOn = [&](const QTextBlock &b) {
        const QTextList *list = b.textList();
        const bool task = b.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker;
        return list && list->format().style() == style && task == checklist;
    };
    bool any = false;
    bool on = true;
    for (const QTextBlock &b : blocks) {
        if (canBeItem(b)) {
            any = true;
            on = on && isOn(b);
        }
    }
    if (!any)
        return;
    edit.beginEditBlock();
    if (on) {
        for (const QTextBlock &b : blocks)
            if (canBeItem(b))
                Normaliser::takeOutOfList(b);
        edit.endEditBlock();
        return;
    }
    // Each run of lines that can be items becomes one list: the first list in the run, or the one right
    // before it, as markdown would read lines under a list's items. A nested list stays nested.
    for (qsizetype i = 0; i < blocks.size();) {
        if (!canBeItem(blocks.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        QTextList *target = nullptr;
        for (; end < blocks.size() && canBeItem(blocks.at(end)); ++end) {
            const QTextBlock &b = blocks.at(end);
            // Each line changes its list and marker, nothing else of its kind; a heading becomes the item's
            // text.
            QTextBlockFormat f = b.blockFormat();
            const bool checked = f.marker() == QTextBlockFormat::MarkerType::Checked;
            f.setMarker(!checklist ? QTextBlockFormat::MarkerType::NoMarker
                        : checked  ? QTextBlockFormat::MarkerType::Checked
                                   : QTextBlockFormat::MarkerType::Unchecked);
            f.setHeadingLevel(0);
            QTextCursor(b).setBlockFormat(f);
            if (QTextList *list = b.textList()) {
                if (list->format().style() != style) {
                    QTextListFormat lf = list->format();
                    lf.setStyle(QTextListFormat::Style(style));
                    list->setFormat(lf);
                }
                if (!target && list->format().indent() <= 1)
                    target = list;
            }
        }
        if (!target) {
            const QTextBlock before = blocks.at(i).previous();
            QTextList *list = before.isValid() ? before.textList() : nullptr;
            if (list && list->format().indent() <= 1 && list->format().style() == style &&
                before.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) ==
                    blocks.at(i).blockFormat().intProperty(QTextFormat::BlockQuoteLevel))
                target = list;
        }
        for (qsizetype k = i; k < end; ++k) {
            const QTextBlock &b = blocks.at(k);
            if (QTextList *list = b.textList(); list && (list == target || list->format().indent() > 1))
                continue;
            if (target)
                target->add(b);
            else
                target = QTextCursor(b).createList(QTextListFormat::Style(style));
        }
        i = end;
    }
    edit.endEditBlock();
}

void MarkdownEditCommands::toggleQuote(const QTextCursor &cursor)
{
    QTextCursor edit = cursor;
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    // Markdown takes a rule out of a quote and has no table in one: those lines stay as they are.
    auto canBeQuoted = [](const QTextBlock &b) {
        return !Normaliser::isRule(b) && !QTextCursor(b).currentTable();
    };
    bool any = false;
    bool on = true;
    for (const QTextBlock &b : blocks) {
        if (canBeQuoted(b)) {
            any = true;
            on = on && b.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0;
        }
    }
    if (!any)
        return;
    edit.beginEditBlock();
    for (const QTextBlock &b : blocks) {
        if (!canBeQuoted(b))
            continue;
        QTextBlockFormat f = b.blockFormat();
        const int level = f.intProperty(QTextFormat::BlockQuoteLevel);
        if (on) {
            Normaliser::setQuoteLevel(f, 0);
        } else if (level == 0) {
            Normaliser::setQuoteLevel(f, 1);
            // A quote holds no heading in markdown: the quoted line becomes text.
            f.setHeadingLevel(0);
        } else {
            continue;
        }
        QTextCursor(b).setBlockFormat(f);
    }
    edit.endEditBlock();
}

MarkdownEditCommands::PartReader::PartReader(QString markdown, qsizetype partLimit)
    : m_markdown(std::move(markdown))
    , m_parts(MarkdownSectionText::splitIntoChunks(m_markdown, partLimit))
    , m_document(std::make_unique<QTextDocument>())
{
    m_document->setUndoRedoEnabled(false);
}

MarkdownEditCommands::PartReader::~PartReader() = default;

bool MarkdownEditCommands::PartReader::readNext()
{
    if (atEnd())
        return false;
    // One edit a part: Qt goes over every frame of the document at the end of each edit that adds a table,
    // and the steps of putting a part in place, each an edit, went over all the parts before it each time.
    QTextCursor edit(m_document.get());
    edit.beginEditBlock();
    const QString &part = m_parts.at(m_next);
    if (m_next == 0)
        readMarkdown(*m_document, part);
    else
        appendPart(*m_document, m_parts.at(m_next - 1), part);
    // The joins between the parts count with the part after them.
    m_readSize = ++m_next == m_parts.size() ? size() : std::min(size(), m_readSize + part.size() + 1);
    edit.endEditBlock();
    return true;
}

void MarkdownEditCommands::pasteMarkdown(QTextCursor &cursor, const QString &markdown)
{
    PartReader read(markdown);
    while (read.readNext()) {
    }
    pasteRead(cursor, read);
}

void MarkdownEditCommands::pasteRead(QTextCursor &cursor, const PartReader &read)
{
    const QTextDocument &probe = read.document();
    const QString &markdown = read.markdown();
    if (probe.isEmpty())
        return;
    QTextDocument *doc = cursor.document();
    // The tables the paste made, found only once the edit that made them has ended.
    std::optional<std::pair<int, int>> inserted;
    // One edit, cleaned up once: one undo takes the whole paste back.
    cursor.beginEditBlock();
    const auto done = qScopeGuard([&] {
        cursor.endEditBlock();
        if (inserted) {
            cursor.joinPreviousEditBlock();
            // Read as an opened section is: each cell on one line, none deeper than the table.
            markTables(*doc, markdown, inserted->first, inserted->second);
            joinCellLines(*doc, inserted->first, inserted->second);
            cursor.endEditBlock();
        }
    });
    const QTextBlock first = probe.begin();
    const QTextBlockFormat format = first.blockFormat();
    if (Normaliser::isCode(doc->findBlock(cursor.selectionStart()))) {
        // Code shows as written: markdown pasted into it is its text, images and addresses included.
        QString text = markdown;
        text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        cursor.insertText(text);
        return;
    }
    const bool inlineOnly = probe.blockCount() == 1 && probe.rootFrame()->childFrames().isEmpty() &&
                            !first.textList() && format.headingLevel() == 0 &&
                            format.intProperty(QTextFormat::BlockQuoteLevel) == 0 &&
                            !format.hasProperty(QTextFormat::BlockCodeFence) && !Normaliser::isRule(first);
    if (cursor.currentTable() && !inlineOnly) {
        pasteIntoCell(cursor, probe);
        return;
    }
    cursor.removeSelectedText();
    if (cursor.charFormat().isImageFormat())
        cursor.setCharFormat(Normaliser::textFormat(cursor.charFormat()));
    // A heading pasted stands as the heading it is, on a line of its own; in an item it is the item's text.
    const int level = format.headingLevel();
    const bool heading = level > 0 && !cursor.currentList() && !cursor.currentTable();
    if (heading && !cursor.atBlockStart())
        cursor.insertBlock();
    const int start = cursor.position();
    if (heading && probe.blockCount() == 1 && !cursor.atBlockEnd()) {
        cursor.insertBlock();
        cursor.setPosition(start);
    }
    // What was read goes in as Qt's own paste of markdown puts it, without reading the text a second time.
    cursor.insertFragment(QTextDocumentFragment(&probe));
    inserted = {start, cursor.position()};
    // A list pasted into an item, or right under one, goes on with that item's list, as the same lines read
    // in markdown. Qt keeps it a list of its own, which the writer parts from the one around it with
    // another bullet, and that bullet reads back hollow.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= inserted->second; b = b.next())
        if (QTextList *list = b.textList(); list && list->item(0) == b)
            continueList(b, QString(), QString());
    if (heading) {
        // Qt's paste gives the first block the kind of the line it lands on.
        QTextCursor at(doc->findBlock(start));
        QTextBlockFormat f = at.blockFormat();
        f.setHeadingLevel(level);
        at.setBlockFormat(f);
    }
}

void MarkdownEditCommands::continueList(const QTextBlock &head, const QString &before, const QString &part)
{
    // Past the empty lines between, which show nothing and end no list.
    const auto empty = [](const QTextBlock &b) {
        const QTextBlockFormat f = b.blockFormat();
        return b.isValid() && !b.textList() && b.length() == 1 && !Normaliser::isRule(b) &&
               !f.hasProperty(QTextFormat::BlockCodeFence) && !QTextCursor(b).currentTable();
    };
    QTextBlock first = head;
    while (empty(first))
        first = first.next();
    QTextList *own = first.isValid() ? first.textList() : nullptr;
    if (!own || own->item(0) != first)
        return;
    const int depth = own->format().indent();
    // Back past the lines of the items before: their text, code and quotes (which Qt's reader indents by the
    // item's depth) and the lists nested in them. A table, in an item or not, shows no sign of which: the
    // list stops there.
    QTextBlock previous = first.previous();
    while (previous.isValid()) {
        QTextList *list = Normaliser::isRule(previous) ? nullptr : previous.textList();
        const bool inItem =
            list ? list->format().indent() > depth : empty(previous) || previous.blockFormat().indent() > 0;
        if (!inItem)
            break;
        previous = previous.previous();
    }
    QTextList *list = previous.isValid() && !Normaliser::isRule(previous) ? previous.textList() : nullptr;
    if (!list || list == own || list->format().style() != own->format().style() ||
        list->format().indent() != depth ||
        first.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) !=
            previous.blockFormat().intProperty(QTextFormat::BlockQuoteLevel))
        return;
    // Numbers after "." and after ")" are two lists to markdown's reader, which Qt gives one style.
    if (!sameDelimiter(before, part))
        return;
    QList<QTextBlock> items;
    for (int i = 0; i < own->count(); ++i)
        items << own->item(i);
    for (const QTextBlock &item : std::as_const(items))
        list->add(item);
}

std::pair<int, int> MarkdownEditCommands::appendPart(QTextDocument &doc, const QString &before,
                                                     const QString &part)
{
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    // Markdown inserted at the end would merge its first block into the last one: start a fresh block,
    // unless nothing shows.
    const bool fresh = !Normaliser::showsNothing(doc);
    if (fresh)
        end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int from = end.position();
    QTextDocument read;
    readMarkdown(read, part);
    end.insertFragment(QTextDocumentFragment(&read));
    const QTextBlock head = read.begin();
    // A part opening with an item goes in after the fresh block, which would show as a blank line.
    if (const QTextBlock blank = doc.findBlock(from);
        fresh && head.textList() && !blank.textList() && blank.length() == 1) {
        QTextCursor line(blank);
        line.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        line.removeSelectedText();
    }
    const std::pair<int, int> range{from, end.position()};
    // A part cut inside a list goes on with that list, not a list of its own.
    continueList(doc.findBlock(from), before, part);
    // The part's first line lands on the fresh block and takes its kind: a heading, a quote or code there
    // would show and save as text. Lists and tables bring their own.
    if (!head.textList() && !QTextCursor(head).currentTable()) {
        QTextBlockFormat kind = head.blockFormat();
        kind.clearProperty(QTextFormat::ObjectIndex);
        QTextCursor(doc.findBlock(from)).setBlockFormat(kind);
    }
    return range;
}

void MarkdownEditCommands::deleteSelection(QTextCursor &cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (cursor.document()->isEmpty()) {
        if (QTextList *list = cursor.currentList())
            list->remove(cursor.block());
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(QTextCharFormat());
        cursor.setCharFormat(QTextCharFormat());
    }
    cursor.endEditBlock();
}

bool MarkdownEditCommands::enterOnRule(QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    if (cursor.hasSelection() || !Normaliser::isRule(block))
        return false;
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock(Normaliser::paragraphLike(block.blockFormat()), QTextCharFormat());
    return true;
}

bool MarkdownEditCommands::backspaceUnderRule(QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    if (cursor.hasSelection() || !cursor.atBlockStart() || !block.previous().isValid() ||
        !Normaliser::isRule(block.previous()) || block.previous().length() != 1)
        return false;
    // In a table's first cell the rule's end is where the table begins: taking it away took the whole
    // table with it, text and all.
    if (cursor.currentFrame() != QTextCursor(block.previous()).currentFrame())
        return false;
    const BlockKind own(block);
    cursor.beginEditBlock();
    cursor.setPosition(block.previous().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The merged line took the rule's format: it keeps its own.
    own.restore(cursor);
    cursor.endEditBlock();
    return true;
}

} // namespace vesparo
