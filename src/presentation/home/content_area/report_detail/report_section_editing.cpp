#include "presentation/home/content_area/report_detail/report_section_editing.h"

#include "core/string_functions.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "utils/markdown_writer.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// A block quoted `level` deep (0: not quoted), indented as Qt's reader indents each level of quote.
void setQuoteLevel(QTextBlockFormat &format, int level)
{
    constexpr int kQuoteIndent = 40;
    if (level > 0)
        format.setProperty(QTextFormat::BlockQuoteLevel, level);
    else
        format.clearProperty(QTextFormat::BlockQuoteLevel);
    format.setLeftMargin(kQuoteIndent * level);
    format.setRightMargin(kQuoteIndent * level);
}

// The quote level of the item that the list of `first`, its first item, nests in, as a reader of the
// markdown finds it: the nearest item before it in a less indented list, past items of lists as deep or
// deeper and lines that show nothing. 0 where the list nests in none.
int quoteOfParentItem(const QTextBlock &first)
{
    const int indent = first.textList()->format().indent();
    if (indent <= 1)
        return 0;
    for (QTextBlock b = first.previous(); b.isValid(); b = b.previous()) {
        if (QTextList *list = b.textList()) {
            if (list->format().indent() < indent)
                return b.blockFormat().intProperty(QTextFormat::BlockQuoteLevel);
            continue;
        }
        const QTextBlockFormat f = b.blockFormat();
        if (!b.text().trimmed().isEmpty() || f.hasProperty(QTextFormat::BlockCodeFence) ||
            f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) || QTextCursor(b).currentTable())
            return 0;
    }
    return 0;
}

// Takes `block`, an item, out of its list: a line of its own kind, with no marker or indent.
void takeOutOfList(const QTextBlock &block)
{
    block.textList()->remove(block);
    QTextBlockFormat plain = block.blockFormat();
    plain.clearProperty(QTextFormat::ObjectIndex);
    plain.setIndent(0);
    plain.setMarker(QTextBlockFormat::MarkerType::NoMarker);
    QTextCursor(block).setBlockFormat(plain);
}

bool isRule(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Gives the cursor's block the kind `block` had before an edit that merged it away, back in its list: a list
// goes away with its last item (a format naming it would then name nothing), so it is made again.
struct BlockKind {
    QTextBlockFormat format;
    QTextCharFormat chars;
    QPointer<QTextList> list;
    std::optional<QTextListFormat> listFormat;

    explicit BlockKind(const QTextBlock &block)
        : format(block.blockFormat())
        , chars(block.charFormat())
        , list(block.textList())
    {
        format.clearProperty(QTextFormat::ObjectIndex);
        if (list)
            listFormat = list->format();
    }

    void restore(QTextCursor &cursor) const
    {
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(chars);
        if (list)
            list->add(cursor.block());
        else if (listFormat)
            cursor.createList(*listFormat);
    }
};

} // namespace

// The editor's own paste and drops take only the text, read as markdown; links do nothing on a click.
class SectionTextEdit final : public QTextEdit {
public:
    explicit SectionTextEdit(ReportSectionEditing *owner)
        : QTextEdit(owner)
        , m_owner(owner)
    {
        setAcceptRichText(false);
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFrameShape(QFrame::NoFrame);
        // Room at the end, so the last line never sits on the edge.
        setViewportMargins(0, 0, 0, 20);
    }

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override { return source->hasText(); }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasText())
            m_owner->pasteMarkdown(source->text());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!handleAroundRule(event))
            QTextEdit::keyPressEvent(event);
        m_owner->normaliseEdit();
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        QTextEdit::inputMethodEvent(event);
        m_owner->normaliseEdit();
    }

private:
    // A rule's line holds no text. Enter on it opens a paragraph below rather than a second rule, and
    // Backspace at the start of the line below takes the rule away rather than pulling the line into it.
    bool handleAroundRule(QKeyEvent *event)
    {
        QTextCursor cursor = textCursor();
        if (cursor.hasSelection() || (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
            return false;
        const QTextBlock block = cursor.block();
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && isRule(block) && !(event->modifiers() & Qt::ShiftModifier)) {
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertBlock(paragraphLike(block.blockFormat()), QTextCharFormat());
            setTextCursor(cursor);
            return true;
        }
        if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
            cursor.atBlockStart() && block.previous().isValid() && isRule(block.previous()) &&
            block.previous().length() == 1) {
            const BlockKind own(block);
            cursor.beginEditBlock();
            cursor.setPosition(block.previous().position(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            // The merged line took the rule's format: it keeps its own.
            own.restore(cursor);
            cursor.endEditBlock();
            setTextCursor(cursor);
            return true;
        }
        return false;
    }

public:
    // A plain paragraph at the quote level of `format`.
    static QTextBlockFormat paragraphLike(const QTextBlockFormat &format)
    {
        QTextBlockFormat paragraph;
        if (const int level = format.intProperty(QTextFormat::BlockQuoteLevel); level > 0) {
            paragraph.setProperty(QTextFormat::BlockQuoteLevel, level);
            paragraph.setLeftMargin(format.leftMargin());
            paragraph.setRightMargin(format.rightMargin());
        }
        return paragraph;
    }

private:
    ReportSectionEditing *m_owner;
};

namespace {

// Section text may name images anywhere (local files, devices): none is ever loaded. Given nothing for an
// image, Qt reads the file by its name itself, so every image gets a blank stand-in; the image stays in the
// text and is saved back as it came.
class SectionDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type != QTextDocument::ImageResource)
            return {};
        static const QImage blank = [] {
            QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        }();
        return blank;
    }
};

bool isBlank(QStringView line) { return line.trimmed().isEmpty(); }

// The fence a line opens or closes: its character and length, or none.
std::pair<QChar, qsizetype> fenceOf(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line.at(i) == u' ')
        ++i;
    if (i >= line.size() || (line.at(i) != u'`' && line.at(i) != u'~'))
        return {QChar(), 0};
    const QChar c = line.at(i);
    qsizetype n = 0;
    while (i + n < line.size() && line.at(i + n) == c)
        ++n;
    return n >= 3 ? std::pair{c, n} : std::pair{QChar(), qsizetype(0)};
}

QTextCharFormat headingCharFormat(int level)
{
    QTextCharFormat f;
    if (level > 0) {
        f.setFontWeight(QFont::Bold);
        // The sizes Qt's markdown reader gives headings, so that a written heading reads back the same.
        f.setProperty(QTextFormat::FontSizeAdjustment, std::max(0, 4 - level));
    } else {
        f.setFontWeight(QFont::Normal);
        f.clearProperty(QTextFormat::FontSizeAdjustment);
    }
    return f;
}

} // namespace

QStringList ReportSectionEditing::splitMarkdownIntoChunks(const QString &markdown, qsizetype limit,
                                                          QStringList *joins)
{
    if (joins)
        joins->clear();
    if (markdown.size() <= limit)
        return {markdown};
    const QStringList lines = markdown.split(u'\n');
    QStringList chunks;
    qsizetype start = 0;      // first line of the current chunk
    qsizetype size = 0;       // characters of the current chunk, a line break after each line
    qsizetype lastBlank = -1; // the current chunk's last blank line outside a fence
    QChar fence;
    qsizetype fenceLength = 0;
    auto close = [&](qsizetype end, qsizetype next, const QString &join) {
        chunks << lines.mid(start, end - start).join(u'\n');
        if (joins)
            *joins << join;
        start = next;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (size + line.size() > limit && i > start) {
            if (lastBlank > start) {
                // The blank line goes into the join, so that the two chunks meet as they stood.
                close(lastBlank, lastBlank + 1, u"\n\n"_s);
            } else {
                close(i, i, u"\n"_s);
            }
            size = 0;
            for (qsizetype k = start; k < i; ++k)
                size += lines.at(k).size() + 1;
            lastBlank = -1;
        }
        size += line.size() + 1;
        const auto [c, n] = fenceOf(line);
        if (fence.isNull() && n > 0) {
            fence = c;
            fenceLength = n;
        } else if (!fence.isNull() && c == fence && n >= fenceLength && line.trimmed().size() == n) {
            fence = QChar();
        } else if (fence.isNull() && isBlank(line) && i > start) {
            lastBlank = i;
        }
    }
    if (start < lines.size())
        chunks << lines.mid(start).join(u'\n');
    else if (joins && !joins->isEmpty())
        joins->removeLast();
    if (chunks.isEmpty())
        chunks << QString();
    if (joins)
        while (joins->size() > chunks.size() - 1)
            joins->removeLast();
    return chunks;
}

QString ReportSectionEditing::cleanEscapedMarkdown(const QString &markdown)
{
    static const QString removable = u".(),:;!?"_s;
    QString out;
    out.reserve(markdown.size());
    QChar fence;
    qsizetype fenceLength = 0;
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        const QChar c = markdown.at(i);
        // Code is written as it reads: a backslash in a fenced block or a code span is part of the text.
        if (i == 0 || markdown.at(i - 1) == u'\n') {
            const qsizetype lineEnd = markdown.indexOf(u'\n', i);
            const QStringView line = QStringView(markdown).mid(i, lineEnd < 0 ? -1 : lineEnd - i);
            const auto [f, n] = fenceOf(line);
            if (fence.isNull() && n > 0) {
                fence = f;
                fenceLength = n;
                out += line;
                i += line.size() - 1;
                continue;
            }
            if (!fence.isNull() && !line.isEmpty()) {
                if (f == fence && n >= fenceLength && line.trimmed().size() == n)
                    fence = QChar();
                out += line;
                i += line.size() - 1;
                continue;
            }
        }
        if (!fence.isNull()) {
            out += c; // an empty line of code
            continue;
        }
        if (c == u'`') {
            qsizetype n = 0;
            while (i + n < markdown.size() && markdown.at(i + n) == u'`')
                ++n;
            const QString run(n, u'`');
            qsizetype close = markdown.indexOf(run, i + n);
            while (close >= 0 && close + n < markdown.size() && markdown.at(close + n) == u'`') {
                qsizetype after = close;
                while (after < markdown.size() && markdown.at(after) == u'`')
                    ++after;
                close = markdown.indexOf(run, after);
            }
            const qsizetype end = close >= 0 ? close + n : i + n;
            out += QStringView(markdown).mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c != u'\\' || i + 1 >= markdown.size()) {
            out += c;
            continue;
        }
        const QChar next = markdown.at(i + 1);
        if (next == u'\\') {
            out += u"\\\\"_s;
            ++i;
            continue;
        }
        bool keep = !removable.contains(next);
        if (next == u'!' && i + 2 < markdown.size() && markdown.at(i + 2) == u'[')
            keep = true;
        // "\://" and "www\." keep the reader from finding an address inside a link's destination, where one
        // found would stop the emphasis around the link from pairing.
        if (next == u':' && QStringView(markdown).sliced(i + 2).startsWith(u"//"))
            keep = true;
        if (next == u'.' && out.endsWith(u"www"_s, Qt::CaseInsensitive))
            keep = true;
        if (next == u'.' || next == u')') {
            // "2024\." where a line's text begins: without the backslash it would start a numbered list.
            qsizetype d = out.size();
            while (d > 0 && out.at(d - 1).isDigit() && out.at(d - 1).unicode() < 128)
                --d;
            const qsizetype digits = out.size() - d;
            if (digits > 0 && digits <= 9 && (d == 0 || out.at(d - 1).isSpace() || out.at(d - 1) == u'>'))
                keep = true;
        }
        if (keep)
            out += c;
        // The escaped character is text, never the start of a code span.
        out += next;
        ++i;
    }
    return out;
}

ReportSectionEditing::ReportSectionEditing(MarkdownSection section, QWidget *parent)
    : QFrame(parent)
    , m_section(std::move(section))
{
    setObjectName(u"reportSectionEditing"_s);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(
        u"#reportSectionEditing { border: 1px solid %1; border-radius: 6px; background: white; }"_s.arg(
            kMyLightTheme.color(kMyLightTheme.disabledGrey).name()));

    m_chunks = splitMarkdownIntoChunks(m_section.markdown, kChunkLimit, &m_joins);

    m_editor = new SectionTextEdit(this);
    m_editor->setDocument(new SectionDocument(m_editor));
    m_editor->setObjectName(u"sectionEditor"_s);
    // A click on anything here that takes no focus itself (the toolbar's buttons, the frame) must
    // leave the keys with the text: without this the click hands focus to the nearest ancestor that
    // takes it, such as the overlay layer, and the next keys go nowhere.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(m_editor);

    m_loadingRow = new QWidget(this);
    auto *loadingLayout = new QHBoxLayout(m_loadingRow);
    loadingLayout->setContentsMargins(8, 4, 8, 4);
    auto *spinner = new MyCircleLoading(m_loadingRow);
    spinner->setFixedSize(16, 16);
    loadingLayout->addWidget(spinner);
    loadingLayout->addWidget(new QLabel(u"Loading more content..."_s, m_loadingRow));
    loadingLayout->addStretch();
    m_loadingRow->hide();

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("variant", u"divider"_s);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    m_cancelButton = new QPushButton(u"Cancel"_s, this);
    m_cancelButton->setProperty("variant", u"text"_s);
    m_saveButton = new QPushButton(u"Save"_s, this);
    bar->addWidget(m_cancelButton);
    bar->addWidget(m_saveButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReportSectionEditing::cancel);
    connect(m_saveButton, &QPushButton::clicked, this, &ReportSectionEditing::save);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(buildToolbar());
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_loadingRow);
    layout->addWidget(divider);
    layout->addLayout(bar);

    m_veil = new QWidget(this);
    m_veil->setAttribute(Qt::WA_StyledBackground);
    m_veil->setStyleSheet(u"background: rgba(255, 255, 255, 180);"_s);
    auto *veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), m_veil), 0,
                          Qt::AlignCenter);
    m_veil->hide();

    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(kLoadMoreDelayMs);
    connect(m_loadTimer, &QTimer::timeout, this, &ReportSectionEditing::appendNextChunk);
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportSectionEditing::maybeLoadMore);
    connect(m_editor->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ReportSectionEditing::maybeLoadMore);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &ReportSectionEditing::showFormatAt);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this,
            [this] { showFormatAt(m_editor->currentCharFormat()); });
    connect(m_editor->document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (m_normalising)
            return;
        if (m_dirtyFrom > m_dirtyTo) {
            m_dirtyFrom = from;
            m_dirtyTo = from + added;
        } else {
            m_dirtyFrom = std::min(m_dirtyFrom, from);
            m_dirtyTo = std::max(m_dirtyTo, from + added);
        }
    });

    setEditorContent();
    QTimer::singleShot(0, m_editor, qOverload<>(&QWidget::setFocus));
}

ReportSectionEditing::~ReportSectionEditing() { m_closed = true; }

QTextEdit *ReportSectionEditing::editor() const { return m_editor; }

QWidget *ReportSectionEditing::buildToolbar()
{
    auto *toolbar = new QWidget(this);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(2);
    auto add = [&](const QString &name, const QString &tip, auto &&slot) {
        QToolButton *b = makeIconButton({.icon = name,
                                         .color = kMyLightTheme.color(kMyLightTheme.secondaryText),
                                         .iconSize = 20,
                                         .tooltip = tip,
                                         .pointingHand = false,
                                         .takesFocus = false},
                                        toolbar);
        connect(b, &QToolButton::clicked, this, slot);
        // Whatever a button did, the text stays in a shape markdown can hold.
        connect(b, &QToolButton::clicked, this, &ReportSectionEditing::normaliseEdit);
        row->addWidget(b);
        return b;
    };
    add(u"undo"_s, u"Undo"_s, [this] { m_editor->undo(); });
    add(u"redo"_s, u"Redo"_s, [this] { m_editor->redo(); });
    m_boldButton = add(u"format_bold"_s, u"Bold"_s, [this] {
        toggleCharFormat(
            [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; },
            [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    m_italicButton = add(u"format_italic"_s, u"Italic"_s, [this] {
        toggleCharFormat([](const QTextCharFormat &f) { return f.fontItalic(); },
                         [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    });
    m_strikeButton = add(u"format_strikethrough"_s, u"Strikethrough"_s, [this] {
        toggleCharFormat([](const QTextCharFormat &f) { return f.fontStrikeOut(); },
                         [](QTextCharFormat &f, bool on) { f.setFontStrikeOut(on); });
    });
    m_codeButton = add(u"code"_s, u"Inline code"_s, [this] {
        toggleCharFormat([](const QTextCharFormat &f) { return f.fontFixedPitch(); },
                         [](QTextCharFormat &f, bool on) {
                             f.setFontFixedPitch(on);
                             f.setFontFamilies(on ? QStringList{u"monospace"_s} : QStringList{});
                         });
    });
    add(u"format_clear"_s, u"Clear formatting"_s, [this] {
        QTextCursor cursor = m_editor->textCursor();
        const int level = cursor.blockFormat().headingLevel();
        cursor.setCharFormat(headingCharFormat(level));
        m_editor->setCurrentCharFormat(headingCharFormat(level));
        showFormatAt(m_editor->currentCharFormat());
    });
    m_headingPicker = new QComboBox(toolbar);
    m_headingPicker->addItems({u"Heading 2"_s, u"Heading 3"_s, u"Normal text"_s});
    m_headingPicker->setCurrentIndex(2);
    m_headingPicker->setFocusPolicy(Qt::NoFocus);
    connect(m_headingPicker, &QComboBox::activated, this, [this](int index) {
        setHeadingLevel(index == 0 ? 2 : index == 1 ? 3 : 0);
        normaliseEdit();
    });
    row->addWidget(m_headingPicker);
    add(u"format_list_numbered"_s, u"Numbered list"_s,
        [this] { toggleList(QTextListFormat::ListDecimal, false); });
    add(u"format_list_bulleted"_s, u"Bulleted list"_s,
        [this] { toggleList(QTextListFormat::ListDisc, false); });
    add(u"check_box"_s, u"Check list"_s, [this] { toggleList(QTextListFormat::ListDisc, true); });
    add(u"format_quote"_s, u"Quote"_s, [this] { toggleQuote(); });
    add(u"content_paste"_s, u"Paste"_s, [this] { pasteMarkdown(QApplication::clipboard()->text()); });
    row->addStretch();
    // The format buttons show what the caret would type: on inside bold text, or once Bold was pressed.
    for (QToolButton *b : {m_boldButton, m_italicButton, m_strikeButton, m_codeButton})
        b->setCheckable(true);
    toolbar->setStyleSheet(u"QToolButton:checked { background: %1; border-radius: 4px; }"_s.arg(
        kMyLightTheme.color(kMyLightTheme.disabledGrey).name()));
    return toolbar;
}

void ReportSectionEditing::setEditorContent()
{
    m_index = 0;
    m_hasMore = m_chunks.size() >= 2;
    QTextDocument *doc = m_editor->document();
    doc->setUndoRedoEnabled(false);
    doc->setMarkdown(m_chunks.value(0), kMarkdownFeatures);
    m_heading.clear();
    // The section's own title stays out of the editable text; it goes back on save.
    const QTextBlock first = doc->begin();
    if (first.isValid() && first.blockFormat().headingLevel() == 1 && !first.text().trimmed().isEmpty() &&
        doc->blockCount() >= 1) {
        m_heading = first.text().trimmed();
        QTextCursor cursor(first);
        cursor.select(QTextCursor::BlockUnderCursor);
        // Before a table the heading's line stays, empty: a table always has a line before it.
        if (const QTextBlock second = first.next();
            second.isValid() && QTextCursor(second).currentFrame() == doc->rootFrame()) {
            // The line after the heading takes the heading's place, and keeps its own kind: a merged block
            // would take the heading's, and a rule there would vanish.
            const BlockKind kind(second);
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            kind.restore(cursor);
        } else {
            cursor.removeSelectedText();
            QTextCursor(doc).setBlockFormat(QTextBlockFormat());
            QTextCursor(doc).setBlockCharFormat(QTextCharFormat());
        }
    }
    // Undo must never reach back past what was loaded: an undone load would vanish on save.
    doc->setUndoRedoEnabled(true);
    // What was read is markdown's own shape: nothing to normalise.
    m_dirtyFrom = 0;
    m_dirtyTo = -1;
    QTextCursor start(doc);
    m_editor->setTextCursor(start);
}

void ReportSectionEditing::maybeLoadMore()
{
    if (m_closed || !m_hasMore || m_loading)
        return;
    const QScrollBar *bar = m_editor->verticalScrollBar();
    if (bar->maximum() - bar->value() > kLoadMoreDistance)
        return;
    m_loading = true;
    m_loadingRow->show();
    m_loadTimer->start();
}

void ReportSectionEditing::appendNextChunk()
{
    m_loadingRow->hide();
    if (m_closed || !m_hasMore) {
        m_loading = false;
        return;
    }
    ++m_index;
    m_hasMore = m_index < m_chunks.size() - 1;
    QTextDocument *doc = m_editor->document();
    const QTextCursor selection = m_editor->textCursor();
    const int anchor = selection.anchor();
    const int position = selection.position();
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    // Markdown inserted at the end would merge its first block into the last one: start a fresh block.
    if (!doc->toPlainText().isEmpty())
        end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertMarkdown(m_chunks.at(m_index), kMarkdownFeatures);
    doc->setUndoRedoEnabled(true);
    QTextCursor restored(doc);
    restored.setPosition(std::clamp(anchor, 0, doc->characterCount() - 1));
    restored.setPosition(std::clamp(position, 0, doc->characterCount() - 1), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(restored);
    m_dirtyFrom = 0;
    m_dirtyTo = -1;
    m_loading = false;
    QTimer::singleShot(0, this, &ReportSectionEditing::maybeLoadMore);
}

std::unique_ptr<QTextDocument> ReportSectionEditing::documentToSave() const
{
    const QTextDocument *doc = m_editor->document();
    // Qt clones an empty document by giving its one block the source's block format, list and all: the
    // list is not in the clone, and the clone crashes. An empty item saves as nothing anyway.
    std::unique_ptr<QTextDocument> copy(doc->isEmpty() && doc->begin().textList() ? new QTextDocument
                                                                                  : doc->clone());
    QTextCursor cursor(copy.get());
    // A clone gives its first block the format of a plain one (a rule there would vanish); lists carry
    // their own.
    if (const QTextBlock first = doc->begin();
        !first.textList() && !first.blockFormat().isTableCellFormat()) {
        cursor.setBlockFormat(first.blockFormat());
        cursor.setBlockCharFormat(first.charFormat());
    }
    // A break that opens or closes a block shows as an empty line there, which markdown cannot write: a
    // backslash at a paragraph's end is read as the text "\", and one after an item's marker renumbers it.
    auto isBreakOrBlank = [](QChar c) { return c == QChar::LineSeparator || c == u' ' || c == u'\t'; };
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat format = b.blockFormat();
        const QString text = b.text();
        if (!text.contains(QChar::LineSeparator))
            continue;
        const bool code = format.hasProperty(QTextFormat::BlockCodeFence);
        qsizetype end = text.size();
        while (end > 0 && isBreakOrBlank(text.at(end - 1)))
            --end;
        qsizetype start = 0;
        while (start < end && isBreakOrBlank(text.at(start)))
            ++start;
        // Blanks alone are left as they are; only a span holding a break goes. Code keeps its empty lines.
        if (!code && text.mid(end).contains(QChar::LineSeparator)) {
            cursor.setPosition(b.position() + int(end));
            cursor.setPosition(b.position() + int(text.size()), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (!code && text.left(start).contains(QChar::LineSeparator)) {
            cursor.setPosition(b.position());
            cursor.setPosition(b.position() + int(start), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        // Markdown's break inside a block reads back as two blocks of its kind (a paragraph, an item, a line
        // of code): give the writer those, so that the section saves the same way every time. A heading and
        // a table's cell are one line each.
        const bool oneLine = format.headingLevel() > 0 || QTextCursor(b).currentTable();
        for (int i = b.length() - 2; i >= 0; --i) {
            if (b.text().at(i) != QChar::LineSeparator)
                continue;
            cursor.setPosition(b.position() + i);
            cursor.deleteChar();
            if (oneLine) {
                cursor.insertText(u" "_s);
            } else {
                cursor.insertBlock(format, cursor.charFormat());
            }
        }
    }
    // An empty item is dropped by markdown's reader, which hands its list to the block before: it goes as
    // an empty line.
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
        if (b.textList() && b.text().trimmed().isEmpty())
            takeOutOfList(b);
    }
    if (!m_heading.trimmed().isEmpty()) {
        // The heading goes back as a block of its own, never glued onto the text.
        // The first line keeps its own kind (a rule there would vanish under the heading's).
        const QTextBlock first = copy->begin();
        const QTextBlockFormat kind = first.blockFormat();
        const QTextCharFormat chars = first.charFormat();
        cursor.movePosition(QTextCursor::Start);
        cursor.insertBlock(kind, chars);
        cursor.movePosition(QTextCursor::Start);
        QTextBlockFormat heading;
        heading.setHeadingLevel(1);
        cursor.setBlockFormat(heading);
        cursor.setBlockCharFormat(headingCharFormat(1));
        cursor.insertText(m_heading, headingCharFormat(1));
    }
    return copy;
}

QString ReportSectionEditing::assembledMarkdown() const
{
    QString markdown = cleanEscapedMarkdown(MarkdownWriter::write(*documentToSave()));
    for (qsizetype i = m_index + 1; i < m_chunks.size(); ++i)
        markdown += m_joins.value(i - 1, u"\n\n"_s) + m_chunks.at(i);
    return markdown;
}

void ReportSectionEditing::save()
{
    if (m_closed)
        return;
    Q_EMIT finishEditing(m_section.header, assembledMarkdown());
    Q_EMIT closed(true);
}

void ReportSectionEditing::cancel()
{
    if (m_closed)
        return;
    m_loadTimer->stop();
    m_loading = false;
    m_loadingRow->hide();
    setEditorContent();
    Q_EMIT cancelEditing();
    Q_EMIT closed(false);
}

void ReportSectionEditing::setUpdatingHeader(const QString &header)
{
    const bool updating = !header.isEmpty() && header == m_section.header;
    m_veil->setVisible(updating);
    if (updating)
        m_veil->raise();
}

void ReportSectionEditing::pasteMarkdown(const QString &markdown)
{
    if (markdown.isEmpty())
        return;
    const QString expanded = StringFunctions::expandShorthandSourceLinks(markdown);
    QTextDocument probe;
    probe.setMarkdown(expanded, kMarkdownFeatures);
    if (probe.isEmpty())
        return;
    QTextCursor cursor = m_editor->textCursor();
    const QTextBlock first = probe.begin();
    const QTextBlockFormat format = first.blockFormat();
    const bool inlineOnly = probe.blockCount() == 1 && probe.rootFrame()->childFrames().isEmpty() &&
                            !first.textList() && format.headingLevel() == 0 &&
                            format.intProperty(QTextFormat::BlockQuoteLevel) == 0 &&
                            !format.hasProperty(QTextFormat::BlockCodeFence) && !isRule(first);
    if (cursor.currentTable() && !inlineOnly) {
        // A table's cell is one line of markdown: blocks pasted into it (a table, a list, a heading) go in
        // as that line's text.
        QString line = probe.toPlainText();
        for (QChar &c : line)
            if (c == u'\n' || c == u'\t' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u' ';
        cursor.insertText(line.simplified());
    } else {
        cursor.insertMarkdown(expanded, kMarkdownFeatures);
    }
    m_editor->setTextCursor(cursor);
    normaliseEdit();
}

void ReportSectionEditing::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_veil->setGeometry(rect());
}

void ReportSectionEditing::toggleCharFormat(const std::function<bool(const QTextCharFormat &)> &isOn,
                                            const std::function<void(QTextCharFormat &, bool)> &apply)
{
    QTextCursor cursor = m_editor->textCursor();
    QTextCharFormat format;
    apply(format, !isOn(m_editor->currentCharFormat()));
    if (!cursor.hasSelection()) {
        // Inside a word the word changes; anywhere else (after a word, between words) only what is typed
        // next does, so a word just finished is never changed behind the caret.
        const QString text = cursor.block().text();
        const int at = cursor.positionInBlock();
        auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark(); };
        if (at > 0 && at < text.size() && isWordChar(text.at(at - 1)) && isWordChar(text.at(at))) {
            QTextCursor word = cursor;
            word.select(QTextCursor::WordUnderCursor);
            word.mergeCharFormat(format);
        }
    } else {
        cursor.mergeCharFormat(format);
    }
    m_editor->mergeCurrentCharFormat(format);
    showFormatAt(m_editor->currentCharFormat());
}

void ReportSectionEditing::showFormatAt(const QTextCharFormat &format)
{
    const auto show = [](QToolButton *button, bool on) {
        if (button && button->isChecked() != on)
            button->setChecked(on);
    };
    // A heading's own weight is the heading's, not bold written in it.
    show(m_boldButton,
         format.fontWeight() >= QFont::DemiBold && !format.hasProperty(QTextFormat::FontSizeAdjustment));
    show(m_italicButton, format.fontItalic());
    show(m_strikeButton, format.fontStrikeOut());
    show(m_codeButton, format.fontFixedPitch());
    if (m_headingPicker) {
        const QSignalBlocker block(m_headingPicker);
        const int level = m_editor->textCursor().blockFormat().headingLevel();
        m_headingPicker->setCurrentIndex(level == 2 ? 0 : level == 3 ? 1 : 2);
    }
}

void ReportSectionEditing::normaliseEdit()
{
    if (m_normalising || m_dirtyFrom > m_dirtyTo)
        return;
    QTextDocument *doc = m_editor->document();
    const int last = doc->characterCount() - 1;
    int firstBlock = doc->findBlock(std::clamp(m_dirtyFrom, 0, last)).blockNumber();
    int lastBlock = doc->findBlock(std::clamp(m_dirtyTo, 0, last)).blockNumber();
    m_dirtyFrom = 0;
    m_dirtyTo = -1;
    m_normalising = true;
    const auto done = qScopeGuard([this] { m_normalising = false; });
    // The changes join the edit that made them, so that one undo takes back both.
    QTextCursor edit(doc);
    bool editing = false;
    auto begin = [&] {
        if (!editing)
            edit.joinPreviousEditBlock();
        editing = true;
    };
    QList<QTextList *> lists;
    for (int n = std::max(0, firstBlock - 1); n <= lastBlock + 1; ++n) {
        const QTextBlock b = doc->findBlockByNumber(n);
        if (!b.isValid())
            break;
        // Read again after each change below, or a later one would put back what an earlier one took away.
        QTextBlockFormat f = b.blockFormat();
        if (isRule(b) && b.length() > 1) {
            // Text typed on a rule's line: the rule stays and the text becomes the paragraph after it.
            begin();
            edit.setPosition(b.position());
            edit.insertBlock(SectionTextEdit::paragraphLike(f), b.begin().fragment().charFormat());
            // The rule, now empty, is looked at again like any other block.
            ++lastBlock;
            --n;
            continue;
        }
        if ((isRule(b) || f.hasProperty(QTextFormat::BlockCodeFence)) && f.headingLevel() > 0) {
            // A rule or a line of code is never a heading.
            begin();
            QTextBlockFormat plain = f;
            plain.setHeadingLevel(0);
            QTextCursor(b).setBlockFormat(plain);
            f = b.blockFormat();
        }
        if (isRule(b) && f.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
            // Markdown's reader takes a rule out of its quote.
            begin();
            QTextBlockFormat rule = b.blockFormat();
            setQuoteLevel(rule, 0);
            QTextCursor(b).setBlockFormat(rule);
            f = b.blockFormat();
        }
        if (f.hasProperty(QTextFormat::BlockCodeFence)) {
            // Code shows as written: text typed or pasted into it takes the code's font and nothing else.
            bool plainCode = true;
            for (auto it = b.begin(); !it.atEnd() && plainCode; ++it) {
                const QTextCharFormat c = it.fragment().charFormat();
                plainCode = c.fontFixedPitch() && c.fontWeight() < QFont::DemiBold && !c.fontItalic() &&
                            !c.fontStrikeOut() && !c.isAnchor();
            }
            if (!plainCode) {
                begin();
                QTextCharFormat code;
                code.setFontFixedPitch(true);
                code.setFontFamilies(QStringList{u"monospace"_s});
                edit.setPosition(b.position());
                edit.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
                edit.setCharFormat(code);
                edit.clearSelection();
            }
        }
        if (!f.hasProperty(QTextFormat::BlockCodeFence)) {
            // Markdown's reader gives inline code no emphasis: code that is bold, italic or struck reads
            // back plain, so it is shown plain from the start.
            struct Run {
                int at, length;
                bool bold;
            };
            QList<Run> emphasised; // collected first: a format change splits fragments
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat c = it.fragment().charFormat();
                const bool bold =
                    c.fontWeight() >= QFont::DemiBold && !c.hasProperty(QTextFormat::FontSizeAdjustment);
                if (MarkdownWriter::isCodeFormat(c) && (bold || c.fontItalic() || c.fontStrikeOut()))
                    emphasised.append({it.fragment().position(), it.fragment().length(), bold});
            }
            for (const auto &[at, length, bold] : emphasised) {
                begin();
                QTextCharFormat plain;
                if (bold)
                    plain.setFontWeight(QFont::Normal);
                plain.setFontItalic(false);
                plain.setFontStrikeOut(false);
                edit.setPosition(at);
                edit.setPosition(at + length, QTextCursor::KeepAnchor);
                edit.mergeCharFormat(plain);
                edit.clearSelection();
            }
        }
        if (QTextTable *table = QTextCursor(b).currentTable();
            table && table->cellAt(b.position()).firstPosition() < b.position()) {
            // A cell is one line in markdown: a second line in it goes on after a space.
            begin();
            edit.setPosition(b.position() - 1);
            edit.deleteChar();
            edit.insertText(u" "_s);
            --lastBlock;
            --n;
            continue;
        }
        if (f.headingLevel() > 0 && f.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
            // Markdown reads a heading inside a quote as a heading outside it.
            begin();
            QTextBlockFormat unquoted = f;
            setQuoteLevel(unquoted, 0);
            QTextCursor(b).setBlockFormat(unquoted);
        }
        QTextList *list = b.textList();
        if (list &&
            (f.hasProperty(QTextFormat::BlockCodeFence) || isRule(b) || QTextCursor(b).currentTable())) {
            // Markdown reads a fence under an item as a block after the list: the code stays code and
            // leaves the list. Nor does a table's cell hold an item.
            begin();
            takeOutOfList(b);
            continue;
        }
        if (list && !lists.contains(list))
            lists << list;
    }
    // A list made or changed here may stand between the items of a list begun before it: the lists of the
    // items before, back to the first one not nested (a list around it would have been split there already).
    if (!lists.isEmpty()) {
        for (QTextBlock b = doc->findBlockByNumber(std::max(0, firstBlock - 1)).previous(); b.isValid();
             b = b.previous()) {
            QTextList *list = b.textList();
            if (!list)
                continue;
            if (!lists.contains(list))
                lists << list;
            if (list->format().indent() <= 1)
                break;
        }
    }
    // A list nested in a quoted item is written inside that quote, or it would end the quote and the
    // item's list with it: its items take the quote of the item they nest in.
    for (QTextList *list : std::as_const(lists)) {
        const int parentQuote = quoteOfParentItem(list->item(0));
        for (int k = 0; k < list->count(); ++k) {
            const QTextBlock item = list->item(k);
            QTextBlockFormat f = item.blockFormat();
            if (f.intProperty(QTextFormat::BlockQuoteLevel) >= parentQuote)
                continue;
            begin();
            setQuoteLevel(f, parentQuote);
            QTextCursor(item).setBlockFormat(f);
        }
    }
    // Markdown quotes a list or none of it: where the quote level changes within a list, the items from
    // there on start a list of their own.
    for (qsizetype i = 0; i < lists.size(); ++i) {
        QTextList *list = lists.at(i);
        const int count = list->count();
        int split = -1;
        for (int k = 1; k < count && split < 0; ++k)
            if (list->item(k).blockFormat().intProperty(QTextFormat::BlockQuoteLevel) !=
                list->item(k - 1).blockFormat().intProperty(QTextFormat::BlockQuoteLevel))
                split = k;
        // Nor can markdown take a list up again after another list as deep or less deep has begun: the
        // items from there on start a list of their own.
        const int indent = list->format().indent();
        for (int k = 1; k < count && split < 0; ++k) {
            const QTextBlock item = list->item(k);
            for (QTextBlock b = list->item(k - 1).next(); b.isValid() && b != item && split < 0; b = b.next())
                if (QTextList *other = b.textList();
                    other && other != list && other->format().indent() <= indent)
                    split = k;
        }
        if (split < 0)
            continue;
        begin();
        QList<QTextBlock> rest;
        for (int k = split; k < count; ++k)
            rest << list->item(k);
        // Qt's lists here have no first number: a numbered list split this way counts from 1 again, as the
        // markdown written for it reads back.
        const QTextListFormat format = list->format();
        for (const QTextBlock &item : rest)
            list->remove(item);
        QTextCursor head(rest.first());
        QTextList *own = head.createList(format);
        for (qsizetype k = 1; k < rest.size(); ++k)
            own->add(rest.at(k));
        lists << own;
    }
    if (editing)
        edit.endEditBlock();
}

void ReportSectionEditing::setHeadingLevel(int level)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    // Merged, so that each block of a selection keeps its own kind: set whole, the format of the block at
    // the caret would make a rule of every line after it.
    QTextBlockFormat heading;
    heading.setHeadingLevel(level);
    cursor.mergeBlockFormat(heading);
    QTextCursor whole = cursor;
    whole.select(QTextCursor::BlockUnderCursor);
    whole.mergeCharFormat(headingCharFormat(level));
    cursor.endEditBlock();
    m_editor->mergeCurrentCharFormat(headingCharFormat(level));
}

void ReportSectionEditing::toggleList(int style, bool checklist)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    const QTextBlockFormat::MarkerType marker =
        checklist ? QTextBlockFormat::MarkerType::Unchecked : QTextBlockFormat::MarkerType::NoMarker;
    if (QTextList *list = cursor.currentList();
        list && list->format().style() == style && block.marker() == marker) {
        list->remove(cursor.block());
        block.setIndent(0);
        block.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        cursor.setBlockFormat(block);
    } else {
        block.setMarker(marker);
        cursor.setBlockFormat(block);
        if (QTextList *current = cursor.currentList(); current && current->format().style() != style) {
            QTextListFormat f = current->format();
            f.setStyle(QTextListFormat::Style(style));
            current->setFormat(f);
        } else if (!current) {
            cursor.createList(QTextListFormat::Style(style));
        }
    }
    cursor.endEditBlock();
}

void ReportSectionEditing::toggleQuote()
{
    QTextCursor cursor = m_editor->textCursor();
    // A quote holds no heading in markdown: the quoted line becomes text.
    if (cursor.blockFormat().headingLevel() > 0)
        setHeadingLevel(0);
    QTextBlockFormat block = cursor.blockFormat();
    setQuoteLevel(block, block.intProperty(QTextFormat::BlockQuoteLevel) > 0 ? 0 : 1);
    cursor.setBlockFormat(block);
}

} // namespace vesparo
