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
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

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
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        const QChar c = markdown.at(i);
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
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, [this] {
        const QSignalBlocker block(m_headingPicker);
        const int level = m_editor->textCursor().blockFormat().headingLevel();
        m_headingPicker->setCurrentIndex(level == 2 ? 0 : level == 3 ? 1 : 2);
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
    add(u"undo"_s, u"Undo"_s, [this] { m_editor->undo(); });
    add(u"redo"_s, u"Redo"_s, [this] { m_editor->redo(); });
    add(u"format_bold"_s, u"Bold"_s, [this] {
        toggleCharFormat(
            [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; },
            [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    add(u"format_italic"_s, u"Italic"_s, [this] {
        toggleCharFormat([](const QTextCharFormat &f) { return f.fontItalic(); },
                         [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    });
    add(u"format_strikethrough"_s, u"Strikethrough"_s, [this] {
        toggleCharFormat([](const QTextCharFormat &f) { return f.fontStrikeOut(); },
                         [](QTextCharFormat &f, bool on) { f.setFontStrikeOut(on); });
    });
    add(u"code"_s, u"Inline code"_s, [this] {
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
    });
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
        if (first.next().isValid()) {
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            cursor.removeSelectedText();
            QTextCursor(doc).setBlockFormat(QTextBlockFormat());
            QTextCursor(doc).setBlockCharFormat(QTextCharFormat());
        }
    }
    // Undo must never reach back past what was loaded: an undone load would vanish on save.
    doc->setUndoRedoEnabled(true);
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
    m_loading = false;
    QTimer::singleShot(0, this, &ReportSectionEditing::maybeLoadMore);
}

QString ReportSectionEditing::assembledMarkdown() const
{
    QString markdown;
    if (!m_heading.trimmed().isEmpty()) {
        // The heading goes back as a block of its own in a copy, never glued onto the text.
        std::unique_ptr<QTextDocument> copy(m_editor->document()->clone());
        QTextCursor cursor(copy.get());
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
        QTextBlockFormat heading;
        heading.setHeadingLevel(1);
        cursor.setBlockFormat(heading);
        cursor.setBlockCharFormat(headingCharFormat(1));
        cursor.insertText(m_heading, headingCharFormat(1));
        markdown = MarkdownWriter::write(*copy);
    } else {
        markdown = MarkdownWriter::write(*m_editor->document());
    }
    markdown = cleanEscapedMarkdown(markdown);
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
    cursor.insertMarkdown(expanded, kMarkdownFeatures);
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
    QTextCursor cursor = m_editor->textCursor();
    QTextCharFormat format;
    apply(format, !isOn(cursor.charFormat()));
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_editor->mergeCurrentCharFormat(format);
}

void ReportSectionEditing::setHeadingLevel(int level)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    block.setHeadingLevel(level);
    cursor.setBlockFormat(block);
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
    QTextBlockFormat block = cursor.blockFormat();
    const bool quoted = block.intProperty(QTextFormat::BlockQuoteLevel) > 0;
    if (quoted) {
        block.clearProperty(QTextFormat::BlockQuoteLevel);
        block.setLeftMargin(0);
        block.setRightMargin(0);
    } else {
        block.setProperty(QTextFormat::BlockQuoteLevel, 1);
        block.setLeftMargin(40);
        block.setRightMargin(40);
    }
    cursor.setBlockFormat(block);
}

} // namespace vesparo
