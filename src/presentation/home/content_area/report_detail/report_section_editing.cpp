#include "presentation/home/content_area/report_detail/report_section_editing.h"

#include "core/string_functions.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "utils/markdown_normaliser.h"
#include "utils/markdown_writer.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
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

using Normaliser = MarkdownNormaliser;

// The blocks a command of the toolbar changes: those of the selection, or the caret's.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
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
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            m_owner->undoOrRedo(event->matches(QKeySequence::Undo));
            return;
        }
        if (deleteSelection(event) || handleAroundRule(event))
            return;
        typeAsText();
        QTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        typeAsText();
        QTextEdit::inputMethodEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // The menu's Undo and Redo go through the editor's own, like the keys and the toolbar's.
        std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
        for (QAction *action : menu->actions()) {
            const bool undo = action->objectName() == u"edit-undo"_s;
            if (!undo && action->objectName() != u"edit-redo"_s)
                continue;
            action->disconnect();
            connect(action, &QAction::triggered, m_owner,
                    [owner = m_owner, undo] { owner->undoOrRedo(undo); });
        }
        menu->exec(event->globalPos());
    }

private:
    // Right after an image the caret's format is the image's: what is typed there is text.
    void typeAsText()
    {
        if (QTextCursor cursor = textCursor(); !cursor.hasSelection() && cursor.charFormat().isImageFormat())
            setCurrentCharFormat(Normaliser::textFormat(cursor.charFormat()));
    }

    // Qt's Backspace with the caret at the start of an indented line lowers the indent, even when a
    // selection ends there: a selection goes with the first Backspace or Delete.
    bool deleteSelection(QKeyEvent *event)
    {
        QTextCursor cursor = textCursor();
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        // Shift+Delete is Cut.
        const bool backspace = event->key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier);
        const bool del = event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
        if (!cursor.hasSelection() || !(backspace || del))
            return false;
        cursor.removeSelectedText();
        setTextCursor(cursor);
        ensureCursorVisible();
        return true;
    }

    // A rule's line holds no text. Enter on it opens a paragraph below rather than a second rule, and
    // Backspace at the start of the line below takes the rule away rather than pulling the line into it.
    bool handleAroundRule(QKeyEvent *event)
    {
        QTextCursor cursor = textCursor();
        if (cursor.hasSelection() || (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
            return false;
        const QTextBlock block = cursor.block();
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && Normaliser::isRule(block) && !(event->modifiers() & Qt::ShiftModifier)) {
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertBlock(Normaliser::paragraphLike(block.blockFormat()), QTextCharFormat());
            setTextCursor(cursor);
            return true;
        }
        if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
            cursor.atBlockStart() && block.previous().isValid() && Normaliser::isRule(block.previous()) &&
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
    QTextDocument *doc = m_editor->document();
    connect(doc, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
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
    // Told once an edit is complete, whatever made it (keys, the toolbar, a paste, a drop, an input method).
    connect(doc, &QTextDocument::contentsChanged, this, &ReportSectionEditing::normaliseEdit);
    connect(m_editor, &QTextEdit::selectionChanged, this, [this] {
        // Select all covers the whole section, loaded or not: what is done to the selection (delete, paste
        // over it) is done to all of it.
        const QTextCursor cursor = m_editor->textCursor();
        if (m_hasMore && cursor.hasSelection() && cursor.selectionStart() == 0 &&
            cursor.selectionEnd() == m_editor->document()->characterCount() - 1)
            selectWholeSection();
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
        row->addWidget(b);
        return b;
    };
    add(u"undo"_s, u"Undo"_s, [this] { undoOrRedo(true); });
    add(u"redo"_s, u"Redo"_s, [this] { undoOrRedo(false); });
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
    add(u"format_clear"_s, u"Clear formatting"_s, [this] { clearFormatting(); });
    m_headingPicker = new QComboBox(toolbar);
    m_headingPicker->addItems({u"Heading 2"_s, u"Heading 3"_s, u"Normal text"_s});
    m_headingPicker->setCurrentIndex(2);
    m_headingPicker->setFocusPolicy(Qt::NoFocus);
    connect(m_headingPicker, &QComboBox::activated, this, [this](int index) {
        setHeadingLevel(index == 0 ? 2 : index == 1 ? 3 : 0);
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
    readMarkdown(*doc, m_chunks.value(0));
    m_heading.clear();
    // The section's own title stays out of the editable text; it goes back on save.
    const QTextBlock first = doc->begin();
    if (first.isValid() && first.blockFormat().headingLevel() == 1 && !first.text().trimmed().isEmpty() &&
        doc->blockCount() >= 1) {
        m_heading = first.text().trimmed();
        // The steps between take the line after the heading out of its list for a moment: cleaned up then,
        // the lists after it would be taken for lists that nest in nothing.
        const QScopedValueRollback quiet(m_normalising, true);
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
    const QTextCursor selection = m_editor->textCursor();
    const int anchor = selection.anchor();
    const int position = selection.position();
    appendChunks(1);
    QTextDocument *doc = m_editor->document();
    QTextCursor restored(doc);
    restored.setPosition(std::clamp(anchor, 0, doc->characterCount() - 1));
    restored.setPosition(std::clamp(position, 0, doc->characterCount() - 1), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(restored);
    m_loading = false;
    QTimer::singleShot(0, this, &ReportSectionEditing::maybeLoadMore);
}

namespace {

// A step of the undo history that does nothing once made. Qt records no edit made while it undoes or redoes
// a step: the first undo of this one is where a part of the section goes into the text, and its first redo
// where the part's tables are marked (they join the document's frames only once the undo has ended). What
// the history holds stays as it was, and still applies: a part goes in after all of it.
class PartLoad final : public QAbstractUndoItem {
public:
    PartLoad(std::function<void()> load, std::function<void()> mark, int *passed)
        : m_load(std::move(load))
        , m_mark(std::move(mark))
        , m_passed(passed)
    {}

    void undo() override
    {
        if (m_load)
            std::exchange(m_load, {})();
        ++*m_passed;
    }

    void redo() override
    {
        if (m_mark)
            std::exchange(m_mark, {})();
        ++*m_passed;
    }

private:
    std::function<void()> m_load;
    std::function<void()> m_mark;
    int *m_passed;
};

} // namespace

void ReportSectionEditing::appendChunks(int count)
{
    count = std::min(count, int(m_chunks.size()) - 1 - m_index);
    if (count <= 0)
        return;
    QTextDocument *doc = m_editor->document();
    auto ranges = std::make_shared<QList<std::pair<int, int>>>();
    const int first = m_index + 1;
    auto load = [this, doc, ranges, first, count] {
        for (int k = first; k < first + count; ++k) {
            QTextCursor end(doc);
            end.movePosition(QTextCursor::End);
            // Markdown inserted at the end would merge its first block into the last one: start a fresh
            // block.
            if (!doc->toPlainText().isEmpty())
                end.insertBlock(QTextBlockFormat(), QTextCharFormat());
            const int from = end.position();
            QTextDocument part;
            readMarkdown(part, m_chunks.at(k));
            end.insertFragment(QTextDocumentFragment(&part));
            ranges->append({from, end.position()});
            // The part's first line lands on the fresh block and takes its kind: a heading, a quote or code
            // there would show and save as text. Lists and tables bring their own.
            if (const QTextBlock head = part.begin(); !head.textList() && !QTextCursor(head).currentTable()) {
                QTextBlockFormat kind = head.blockFormat();
                kind.clearProperty(QTextFormat::ObjectIndex);
                QTextCursor(doc->findBlock(from)).setBlockFormat(kind);
            }
        }
    };
    auto mark = [this, doc, ranges, first] {
        for (qsizetype k = 0; k < ranges->size(); ++k)
            markTables(*doc, m_chunks.at(first + int(k)), ranges->at(k).first, ranges->at(k).second);
    };
    m_index += count;
    m_hasMore = m_index < m_chunks.size() - 1;
    // What the part brings is markdown's own shape: nothing to normalise.
    const QScopedValueRollback guard(m_undoing, true);
    if (!doc->isUndoAvailable() && !doc->isRedoAvailable()) {
        doc->setUndoRedoEnabled(false);
        load();
        mark();
        // Undo must never reach back past what was loaded: an undone load would vanish on save.
        doc->setUndoRedoEnabled(true);
    } else {
        // A part is no step of the user's, and the history goes on across it (Qt's own way, turning the
        // history off, drops it). A step added drops what is left to redo: that is redone first and undone
        // again after.
        int redone = 0;
        for (; doc->isRedoAvailable(); ++redone)
            doc->redo();
        doc->appendUndoItem(new PartLoad(load, mark, &m_partSteps));
        doc->undo();
        doc->redo();
        if (redone > 0)
            doc->undo();
        for (int k = 0; k < redone; ++k)
            doc->undo();
    }
    m_dirtyFrom = 0;
    m_dirtyTo = -1;
}

void ReportSectionEditing::selectWholeSection()
{
    if (m_closed || !m_hasMore)
        return;
    m_loadTimer->stop();
    m_loading = false;
    m_loadingRow->hide();
    appendChunks(int(m_chunks.size()));
    QTextCursor all(m_editor->document());
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(all);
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
    MarkdownNormaliser::prepareForWriting(*copy);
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
        cursor.setBlockCharFormat(Normaliser::headingCharFormat(1));
        cursor.insertText(m_heading, Normaliser::headingCharFormat(1));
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
    // The tables the paste made, found only once the edit that made them has ended.
    std::optional<std::pair<int, int>> inserted;
    // One edit, cleaned up once: one undo takes the whole paste back.
    cursor.beginEditBlock();
    const auto done = qScopeGuard([&] {
        cursor.endEditBlock();
        if (inserted) {
            cursor.joinPreviousEditBlock();
            markTables(*m_editor->document(), expanded, inserted->first, inserted->second);
            cursor.endEditBlock();
        }
        m_editor->setTextCursor(cursor);
    });
    const QTextBlock first = probe.begin();
    const QTextBlockFormat format = first.blockFormat();
    if (Normaliser::isCode(m_editor->document()->findBlock(cursor.selectionStart()))) {
        // Code shows as written: markdown pasted into it is its text, images and addresses included.
        QString text = expanded;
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
    cursor.insertMarkdown(expanded, kMarkdownFeatures);
    inserted = {start, cursor.position()};
    if (heading) {
        // Qt's paste gives the first block the kind of the line it lands on.
        QTextCursor at(m_editor->document()->findBlock(start));
        QTextBlockFormat f = at.blockFormat();
        f.setHeadingLevel(level);
        at.setBlockFormat(f);
    }
}

void ReportSectionEditing::pasteIntoCell(QTextCursor &cursor, const QTextDocument &probe)
{
    // A table's cell is one line of markdown: blocks pasted into it (a table, a list, a heading) go in as
    // that line's text, their images, links and emphasis kept, one block after another with a space.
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

void ReportSectionEditing::clearFormatting()
{
    QTextCursor cursor = m_editor->textCursor();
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
    cursor.beginEditBlock();
    for (const auto &[at, length, plain] : std::as_const(runs)) {
        QTextCursor run(m_editor->document());
        run.setPosition(at);
        run.setPosition(at + length, QTextCursor::KeepAnchor);
        run.setCharFormat(plain);
    }
    cursor.endEditBlock();
    // Only without a selection: the editor would set this one format on all of it.
    if (!cursor.hasSelection())
        m_editor->setCurrentCharFormat(Normaliser::headingCharFormat(cursor.blockFormat().headingLevel()));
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
    if (m_normalising)
        return;
    const int from = std::exchange(m_dirtyFrom, 0);
    const int to = std::exchange(m_dirtyTo, -1);
    // An undo or a redo gives back a shape that was already clean; cleaning it again would be an edit, and
    // an edit drops everything left to redo.
    if (m_undoing || from > to)
        return;
    m_normalising = true;
    const auto done = qScopeGuard([this] { m_normalising = false; });
    MarkdownNormaliser::normalise(*m_editor->document(), from, to);
}

void ReportSectionEditing::undoOrRedo(bool undo)
{
    const QScopedValueRollback guard(m_undoing, true);
    const QTextDocument *doc = m_editor->document();
    // A loaded part's step does nothing: the user's step is the one before it.
    for (int passed = m_partSteps; undo ? doc->isUndoAvailable() : doc->isRedoAvailable();
         passed = m_partSteps) {
        if (undo)
            m_editor->undo();
        else
            m_editor->redo();
        if (m_partSteps == passed)
            break;
    }
}

void ReportSectionEditing::setHeadingLevel(int level)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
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
    cursor.endEditBlock();
    // What the caret types next, only without a selection: the editor would put the heading's size on all of
    // it, cells and code included, where the clean-up then takes their bold away with the size.
    if (level > 0 && !cursor.hasSelection() && m_editor->textCursor().blockFormat().headingLevel() == level)
        m_editor->mergeCurrentCharFormat(Normaliser::headingCharFormat(level));
    showFormatAt(m_editor->currentCharFormat());
}

void ReportSectionEditing::toggleList(int style, bool checklist)
{
    QTextCursor cursor = m_editor->textCursor();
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
    cursor.beginEditBlock();
    if (on) {
        for (const QTextBlock &b : blocks)
            if (canBeItem(b))
                Normaliser::takeOutOfList(b);
        cursor.endEditBlock();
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
    cursor.endEditBlock();
}

void ReportSectionEditing::toggleQuote()
{
    QTextCursor cursor = m_editor->textCursor();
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
    cursor.beginEditBlock();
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
    cursor.endEditBlock();
    showFormatAt(m_editor->currentCharFormat());
}

} // namespace vesparo
