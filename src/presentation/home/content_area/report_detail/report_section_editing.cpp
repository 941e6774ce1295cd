#include "presentation/home/content_area/report_detail/report_section_editing.h"

#include "core/string_functions.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/content_area/report_detail/section_text_edit.h"
#include "utils/markdown_edit_commands.h"
#include "utils/markdown_normaliser.h"
#include "utils/markdown_section_text.h"
#include "utils/markdown_writer.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using Normaliser = MarkdownNormaliser;
using Commands = MarkdownEditCommands;

namespace {

// Section text may name images anywhere (local files, devices): none is ever loaded. Given nothing, Qt reads
// an image's file by its name itself, so each gets a stand-in; the image stays in the text as it came.
class SectionDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type != QTextDocument::ImageResource)
            return {};
        // An image's sign, a line high: a line holding images alone must show, not shrink to nothing.
        const int line = QFontMetrics(defaultFont()).height();
        return icon(u"image"_s, kMyLightTheme.color(kMyLightTheme.disabledGrey)).pixmap(line, line).toImage();
    }
};

} // namespace

struct ReportSectionEditing::PendingPaste {
    Commands::PartReader read;
    // Where it goes: the selection when it was asked for, moved along by what loads meanwhile.
    QTextCursor cursor;
    bool madeReadOnly = false;
};

ReportSectionEditing::ReportSectionEditing(MarkdownSection section, QWidget *parent)
    : QFrame(parent)
    , m_section(std::move(section))
{
    setObjectName(u"reportSectionEditing"_s);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(
        u"#reportSectionEditing { border: 1px solid %1; border-radius: 6px; background: white; }"_s.arg(
            kMyLightTheme.color(kMyLightTheme.disabledGrey).name()));

    m_chunks = MarkdownSectionText::splitIntoChunks(m_section.markdown, kChunkLimit, &m_joins);

    m_editor = new SectionTextEdit(this);
    m_editor->setDocument(new SectionDocument(m_editor));
    m_editor->setObjectName(u"sectionEditor"_s);
    // A click on anything here that takes no focus itself (the toolbar, the frame) leaves the keys with the
    // text; otherwise it hands focus to the nearest ancestor that takes it (the overlay layer), keys and all.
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

    m_pasteRow = new QWidget(this);
    m_pasteRow->setObjectName(u"pasteProgressRow"_s);
    auto *pasteLayout = new QHBoxLayout(m_pasteRow);
    pasteLayout->setContentsMargins(8, 4, 8, 4);
    pasteLayout->addWidget(new QLabel(u"Pasting..."_s, m_pasteRow));
    m_pasteProgress = new QProgressBar(m_pasteRow);
    m_pasteProgress->setRange(0, 1000);
    m_pasteProgress->setTextVisible(false);
    m_pasteProgress->setFixedHeight(6);
    pasteLayout->addWidget(m_pasteProgress, 1);
    m_pasteRow->hide();
    m_pasteTimer = new QTimer(this);
    m_pasteTimer->setSingleShot(true);
    m_pasteTimer->setInterval(0);
    connect(m_pasteTimer, &QTimer::timeout, this, &ReportSectionEditing::readPaste);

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
    layout->addWidget(m_pasteRow);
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
        const bool clean = m_dirtyFrom > m_dirtyTo;
        m_dirtyFrom = clean ? from : std::min(m_dirtyFrom, from);
        m_dirtyTo = clean ? from + added : std::max(m_dirtyTo, from + added);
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
    // In a narrow window the buttons go on over a second line rather than squeeze the heading picker
    // until its choices can no longer be read.
    auto *row = new FlowLayout(toolbar, 2);
    row->setContentsMargins(0, 0, 0, 4);
    auto add = [&](const QString &name, const QString &tip, auto &&slot) {
        QToolButton *b = makeIconButton({.icon = name,
                                         .color = kMyLightTheme.color(kMyLightTheme.secondaryText),
                                         .iconSize = 20,
                                         .tooltip = tip,
                                         .pointingHand = false,
                                         .takesFocus = false},
                                        toolbar);
        // A read-only text (while a save is out) takes no button.
        connect(b, &QToolButton::clicked, this, [this, slot] {
            if (!m_editor->isReadOnly())
                slot();
        });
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
    // The theme's rows apply to items drawn by a styled delegate; the combo's own menu delegate drew the
    // current choice as a checked menu item, moved right and framed, beside rows drawn another way.
    m_headingPicker->setItemDelegate(new QStyledItemDelegate(m_headingPicker));
    // A row with a background of its own is drawn by the style sheet, padding and all, and one without by the
    // platform's style, without the padding: every row gets one, so that the choices line up.
    m_headingPicker->view()->setStyleSheet(
        u"QAbstractItemView { outline: none; } QAbstractItemView::item { background: white; }"
        u" QAbstractItemView::item:selected { background: %1; }"_s.arg(
            kMyLightTheme.color(kMyLightTheme.surfaceTint).name()));
    // The list opens as wide as the picker, and its rows are padded more than the picker's own text: the
    // current choice ("Normal text") was cut short. It opens as wide as its longest choice needs.
    m_headingPicker->view()->setMinimumWidth(m_headingPicker->view()->sizeHintForColumn(0) +
                                             2 * m_headingPicker->view()->frameWidth());
    connect(m_headingPicker, &QComboBox::activated, this, [this](int index) {
        if (m_editor->isReadOnly())
            return showFormatAt(m_editor->currentCharFormat());
        setHeadingLevel(index == 0 ? 2 : index == 1 ? 3 : 0);
    });
    row->addWidget(m_headingPicker);
    add(u"format_list_numbered"_s, u"Numbered list"_s,
        [this] { Commands::toggleList(m_editor->textCursor(), QTextListFormat::ListDecimal, false); });
    add(u"format_list_bulleted"_s, u"Bulleted list"_s,
        [this] { Commands::toggleList(m_editor->textCursor(), QTextListFormat::ListDisc, false); });
    add(u"check_box"_s, u"Check list"_s,
        [this] { Commands::toggleList(m_editor->textCursor(), QTextListFormat::ListDisc, true); });
    add(u"format_quote"_s, u"Quote"_s, [this] {
        Commands::toggleQuote(m_editor->textCursor());
        showFormatAt(m_editor->currentCharFormat());
    });
    add(u"content_paste"_s, u"Paste"_s, [this] { pasteMarkdown(QApplication::clipboard()->text()); });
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
    // What is read is markdown's own shape: cleaned up, it would change a section the user never edited.
    const QScopedValueRollback quiet(m_normalising, true);
    // Splitting always gives a first part, empty for an empty section.
    m_chunks[0] = MarkdownWriter::readAsSaved(*doc, m_chunks[0]);
    m_heading.clear();
    // The section's own title stays out of the editable text and goes back on save, as text: a title with
    // code, emphasis or a link stays a line of the section.
    const QTextBlock first = doc->begin();
    if (first.isValid() && first.blockFormat().headingLevel() == 1 && !first.text().trimmed().isEmpty() &&
        Normaliser::isPlainText(first)) {
        m_heading = first.text().trimmed();
        // The steps between take the line after the heading out of its list for a moment: cleaned up then,
        // the lists after it would be taken for lists that nest in nothing.
        QTextCursor cursor(first);
        cursor.select(QTextCursor::BlockUnderCursor);
        // Before a table the heading's line stays, empty: a table always has a line before it.
        if (const QTextBlock second = first.next();
            second.isValid() && QTextCursor(second).currentFrame() == doc->rootFrame()) {
            // The line after the heading takes the heading's place, and keeps its own kind: a merged block
            // would take the heading's, and a rule there would vanish.
            const Commands::BlockKind kind(second);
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
    // A first part of the title alone leaves nothing to scroll, which is what loads the next part.
    while (m_hasMore && doc->isEmpty())
        appendChunks(1);
    m_dirtyFrom = 0;
    m_dirtyTo = -1;
    QTextCursor start(doc);
    m_editor->setTextCursor(start);
}

void ReportSectionEditing::maybeLoadMore()
{
    // Read-only, the text stays as it is; the editor loads what was asked for once it is editable again.
    if (m_closed || !m_hasMore || m_loading || m_editor->isReadOnly())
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
    if (m_closed || !m_hasMore || m_editor->isReadOnly()) {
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
    // A part shows as it will be saved; parts never loaded are saved as they came.
    for (int k = first; k < first + count; ++k) {
        QTextDocument scratch;
        scratch.setUndoRedoEnabled(false);
        m_chunks[k] = MarkdownWriter::readAsSaved(scratch, m_chunks.at(k));
    }
    auto load = [this, doc, ranges, first, count] {
        // One change, laid out once: a long list joined item by item was laid out again at every item.
        QTextCursor change(doc);
        change.beginEditBlock();
        for (int k = first; k < first + count; ++k)
            ranges->append(Commands::appendPart(*doc, m_chunks.at(k - 1), m_chunks.at(k)));
        change.endEditBlock();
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
        // A part is no step of the user's; the history goes on across it (Qt's own way, turning it off, drops
        // it). A step added drops what is left to redo: that is redone first and undone again after.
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

void ReportSectionEditing::loadTheRest()
{
    if (m_closed || !m_hasMore || m_editor->isReadOnly())
        return;
    m_loadTimer->stop();
    m_loading = false;
    m_loadingRow->hide();
    const QTextCursor selection = m_editor->textCursor();
    const int anchor = selection.anchor();
    const int position = selection.position();
    appendChunks(int(m_chunks.size()));
    QTextCursor restored(m_editor->document());
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(restored);
}

void ReportSectionEditing::selectWholeSection()
{
    if (m_closed || !m_hasMore || m_editor->isReadOnly())
        return;
    loadTheRest();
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
    QString markdown = MarkdownSectionText::cleanEscapes(MarkdownWriter::write(*documentToSave()));
    for (qsizetype i = m_index + 1; i < m_chunks.size(); ++i)
        markdown += m_joins.value(i - 1, u"\n\n"_s) + m_chunks.at(i);
    return markdown;
}

void ReportSectionEditing::save()
{
    if (m_closed)
        return;
    // A paste still being read is what the user last did: it goes in before the section is saved.
    if (m_paste) {
        while (m_paste->read.readNext()) {
        }
        finishPaste();
    }
    Q_EMIT finishEditing(m_section.header, assembledMarkdown());
    Q_EMIT closed(true);
}

void ReportSectionEditing::cancel()
{
    if (m_closed)
        return;
    if (m_paste) {
        m_pasteTimer->stop();
        m_pasteRow->hide();
        if (std::exchange(m_paste, {})->madeReadOnly)
            m_editor->setReadOnly(false);
    }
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
    if (markdown.isEmpty() || m_editor->isReadOnly())
        return;
    if (m_closed || m_paste)
        return;
    m_paste.reset(new PendingPaste{
        Commands::PartReader(StringFunctions::expandShorthandSourceLinks(markdown)), m_editor->textCursor()});
    readPaste();
}

void ReportSectionEditing::readPaste()
{
    if (!m_paste)
        return;
    QElapsedTimer frame;
    frame.start();
    while (m_paste->read.readNext()) {
        if (m_paste->read.atEnd() || frame.elapsed() < kPasteFrameMs)
            continue;
        // Nothing may change the text until the paste is in: it goes where it was asked for.
        if (!m_paste->madeReadOnly && !m_editor->isReadOnly()) {
            m_editor->setReadOnly(true);
            m_paste->madeReadOnly = true;
        }
        m_pasteProgress->setValue(
            int(1000 * m_paste->read.readSize() / std::max<qsizetype>(1, m_paste->read.size())));
        m_pasteRow->show();
        m_pasteTimer->start();
        return;
    }
    finishPaste();
}

void ReportSectionEditing::finishPaste()
{
    const std::unique_ptr<PendingPaste> paste = std::exchange(m_paste, {});
    if (!paste)
        return;
    m_pasteTimer->stop();
    m_pasteRow->hide();
    if (paste->madeReadOnly)
        m_editor->setReadOnly(false);
    QTextCursor cursor = paste->cursor;
    // Qt lays out all that an edit changed before the edit returns, and the caret's move to the end of it
    // lays that out once more when the scroll bar comes with it: seconds for a long paste. A document
    // without a page is laid out by nobody; given its page back, it is laid out as a new one is, once.
    QTextDocument *doc = m_editor->document();
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    {
        const auto back = qScopeGuard([&] { doc->setPageSize(page); });
        Commands::pasteRead(cursor, paste->read);
    }
    m_editor->setTextCursor(cursor);
}

void ReportSectionEditing::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_veil->setGeometry(rect());
}

void ReportSectionEditing::toggleCharFormat(const std::function<bool(const QTextCharFormat &)> &isOn,
                                            const std::function<void(QTextCharFormat &, bool)> &apply)
{
    QTextCharFormat format;
    apply(format, !isOn(m_editor->currentCharFormat()));
    Commands::mergeCharFormat(m_editor->textCursor(), format);
    m_editor->mergeCurrentCharFormat(format);
    showFormatAt(m_editor->currentCharFormat());
}

void ReportSectionEditing::clearFormatting()
{
    const QTextCursor cursor = m_editor->textCursor();
    Commands::clearFormatting(cursor);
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
    if (m_editor->isReadOnly())
        return;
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
    const QTextCursor cursor = m_editor->textCursor();
    Commands::setHeadingLevel(cursor, level);
    // What the caret types next, only without a selection: the editor would put the heading's size on all of
    // it, cells and code included, where the clean-up then takes their bold away with the size.
    if (level > 0 && !cursor.hasSelection() && m_editor->textCursor().blockFormat().headingLevel() == level)
        m_editor->mergeCurrentCharFormat(Normaliser::headingCharFormat(level));
    showFormatAt(m_editor->currentCharFormat());
}

} // namespace vesparo
