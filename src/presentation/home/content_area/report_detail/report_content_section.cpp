/*
 * Shows the markdown of one section in a view that is never edited, putting a long text in piece
 * by piece from the event loop. setSection and clear replace the content, and both raise
 * m_generation, so that a timer queued for an earlier text finds its number outdated and does
 * nothing. The pending status and the reserve at the top right together decide the margins of the
 * notice and of the first text block. The veil depends on the stored section, so a busy header has
 * to be set after the section it names.
 */
#include "presentation/home/content_area/report_detail/report_content_section.h"

#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kPendingBar = 10;
constexpr int kDocumentMargin = 20;

class Veil final : public QWidget {
public:
    explicit Veil(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"sectionBusyVeil"_s);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
    }
};

} // namespace

ReportContentSection::ReportContentSection(SourceFileCallback onClickSourceFile, QWidget *parent)
    : QWidget(parent)
    , m_onClickSourceFile(std::move(onClickSourceFile))
    , m_pending(new QWidget(this))
    , m_view(new MarkdownView(this))
    , m_veil(new Veil(this))
{
    setObjectName(u"reportContentSection"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *pendingRow = new QHBoxLayout(m_pending);
    // The left margin is 20 plus the bar's 10. Once setSection renders a pending section, the
    // outer layout carries the 10 and this row only 20, so the notice stays at 30.
    pendingRow->setContentsMargins(20 + kPendingBar, 20, 20, 0);
    pendingRow->setSpacing(8);
    auto *spinner = new MyCircleLoading(m_pending);
    spinner->setFixedSize(16, 16);
    pendingRow->addWidget(spinner);
    auto *notice = new QLabel(u"Rebuilding Section..."_s, m_pending);
    notice->setWordWrap(true);
    notice->setMinimumWidth(0);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    setForeground(notice, kMyLightTheme.color(kMyLightTheme.secondaryText));
    pendingRow->addWidget(notice);
    pendingRow->addStretch(1);
    m_pending->hide();
    column->addWidget(m_pending);

    m_view->setObjectName(u"sectionMarkdown"_s);
    m_view->setFrameShape(QFrame::NoFrame);
    // The text is never edited here: no caret, also when the focus falls to it (a "Reorder" press hides
    // the button that held it). Selecting by mouse and keyboard stays.
    m_view->setCursorWidth(0);
    connect(m_view, &MarkdownView::sourceFileClicked, this,
            [this](const QString &fileId, const QString &page, const std::optional<QString> &fileName,
                   const std::optional<QString> &snippet) {
                if (m_onClickSourceFile)
                    m_onClickSourceFile(fileId, page, fileName, snippet);
            });
    column->addWidget(m_view, 1);
    m_veil->hide();
}

ReportContentSection::~ReportContentSection() = default;

void ReportContentSection::setTopRightReserve(int width)
{
    if (width == m_topRightReserve)
        return;
    m_topRightReserve = width;
    // The right margin never falls below 20: a reserve of 178 gives 178, a reserve of 0 gives 20.
    m_pending->layout()->setContentsMargins(20, 20, std::max(20, m_topRightReserve), 0);
    keepFirstBlockClear();
}

// Has to run again after each setMarkdown, which replaces the first block and its format, and
// whenever the reserve changes.
void ReportContentSection::keepFirstBlockClear()
{
    // The first block (the section's heading as a rule) wraps before the corner the action bar covers;
    // the rest of the text, below the bar, keeps the whole width. A pending section starts below its
    // notice, which is clear of the bar already.
    const bool pending = !m_pending->isHidden();
    // The document margin already keeps 20 pixels free, so only the rest is added: a reserve of
    // 178 gives 158.
    const int right = pending ? 0 : std::max(0, m_topRightReserve - kDocumentMargin);
    QTextCursor cursor(m_view->document()->firstBlock());
    if (int(cursor.blockFormat().rightMargin()) == right)
        return;
    QTextBlockFormat format;
    format.setRightMargin(right);
    // Merging changes the right margin alone and leaves the block's other formatting, such as that
    // of a heading, as it was.
    cursor.mergeBlockFormat(format);
}

void ReportContentSection::setSection(const MarkdownSection &section, int key)
{
    const bool pending = section.status == u"pending"_s;
    // With key, text and status unchanged the view is left alone, which keeps the reader's scroll
    // position and selection and lets parts still waiting go on.
    if (m_section && m_key == key && m_section->markdown == section.markdown &&
        m_section->status == section.status) {
        // Stored all the same: other fields may differ, and setBusyHeader reads the header from
        // here.
        m_section = section;
        return;
    }
    m_section = section;
    m_key = key;
    m_pending->setVisible(pending);
    layout()->setContentsMargins(pending ? kPendingBar : 0, 0, 0, 0);
    m_pending->layout()->setContentsMargins(20, 20, std::max(20, m_topRightReserve), 0);
    // A long section shows its first part at once and the rest part by part from the event loop, so
    // that choosing it never holds the window for the whole text.
    m_pendingParts = splitIntoParts(section.markdown, kPartSize);
    // The timer callback takes this number by value; a later setSection or clear raises the
    // member, and the two no longer match.
    const quint64 generation = ++m_generation;
    m_view->setMarkdown(m_pendingParts.isEmpty() ? QString() : m_pendingParts.takeFirst());
    m_view->document()->setDocumentMargin(kDocumentMargin);
    keepFirstBlockClear();
    if (!m_pendingParts.isEmpty())
        QTimer::singleShot(0, this, [this, generation] { renderNextPart(generation); });
    update();
}

// Appends one part and queues the next, so that input and painting get their turn in between. The
// timers use this widget as context and do not fire once it is destroyed.
void ReportContentSection::renderNextPart(quint64 generation)
{
    if (generation != m_generation || m_pendingParts.isEmpty())
        return;
    m_view->appendMarkdownPart(m_pendingParts.takeFirst());
    if (!m_pendingParts.isEmpty())
        QTimer::singleShot(0, this, [this, generation] { renderNextPart(generation); });
}

// `target` is a minimum, not a limit: a part runs on until the next permitted cut, and a text
// without one stays whole. Joined together, the parts give the input back unchanged.
QStringList ReportContentSection::splitIntoParts(const QString &markdown, qsizetype target)
{
    if (markdown.size() <= target)
        return {markdown};
    QStringList parts;
    const auto isListOrTable = [](QStringView line) {
        const QStringView t = line.trimmed();
        if (t.startsWith(u'|') || t.startsWith(u"- ") || t.startsWith(u"* ") || t.startsWith(u"+ "))
            return true;
        // Recognises numbered items: "12. Findings" has two digits and then a dot, "2024 was" does
        // not match. A paragraph starting with "3.5" matches too, which merely puts the cut off.
        qsizetype digits = 0;
        while (digits < t.size() && t.at(digits).isDigit())
            ++digits;
        return digits > 0 && digits < t.size() && (t.at(digits) == u'.' || t.at(digits) == u')');
    };
    // `start` is where the current part begins and `pos` where the current line begins. With a
    // target of 10, "aaaa\n\nbbbbbb\n\ncc" is not cut at position 6, being too short, but at 14,
    // giving parts of 14 and 2 characters.
    qsizetype start = 0;
    qsizetype pos = 0;
    bool inFence = false;
    bool previousBlank = false;
    while (pos < markdown.size()) {
        qsizetype end = markdown.indexOf(u'\n', pos);
        if (end < 0)
            end = markdown.size();
        const QStringView line = QStringView(markdown).mid(pos, end - pos);
        const QStringView trimmed = line.trimmed();
        // A cut goes before a block that starts a new paragraph or heading after a blank line.
        if (!inFence && previousBlank && pos - start >= target && !trimmed.isEmpty() &&
            !line.startsWith(u' ') && !line.startsWith(u'\t') && !isListOrTable(line)) {
            parts << markdown.mid(start, pos - start);
            start = pos;
        }
        // Toggled after the cut test, so that a part may begin with an opening fence, while a
        // closing fence still counts as inside.
        if (trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~"))
            inFence = !inFence;
        previousBlank = trimmed.isEmpty();
        pos = end + 1;
    }
    parts << markdown.mid(start);
    return parts;
}

void ReportContentSection::clear()
{
    m_section.reset();
    m_key = -1;
    m_pendingParts.clear();
    // Makes a part still queued for the old section return without touching the emptied view.
    ++m_generation;
    m_pending->hide();
    m_view->setMarkdown(QString());
    setBusyHeader(std::nullopt);
    update();
}

void ReportContentSection::setBusyHeader(const std::optional<QString> &header)
{
    const bool busy = header && m_section && m_section->header == *header;
    m_veil->setVisible(busy);
    if (busy) {
        m_veil->setGeometry(rect());
        m_veil->raise();
    }
}

// Asks for the hidden flag rather than for visibility, so the answer holds even before the window
// is on screen.
bool ReportContentSection::isPendingShown() const { return !m_pending->isHidden(); }
bool ReportContentSection::isBusyShown() const { return !m_veil->isHidden(); }

void ReportContentSection::paintEvent(QPaintEvent *)
{
    if (!isPendingShown())
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, kPendingBar, height()), kMyLightTheme.color(kMyLightTheme.disabledGrey));
}

void ReportContentSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The veil is in no layout and has to follow the size by hand.
    m_veil->setGeometry(rect());
}

} // namespace vesparo
