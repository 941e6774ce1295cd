/*
 * Wraps, measures and draws a plain-text label through a QTextDocument of its own, and lets the
 * user select and copy from it. Sizes, painting and hit tests all go through layOut, which brings
 * that one document up to date with the text, font, alignment and width asked for. As the size
 * hints leave it at other widths, painting and hit tests lay it out again first. The selection is
 * a pair of document positions, m_anchor and m_position, equal when nothing is selected.
 */
#include "presentation/components/wrapping_label.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

namespace vesparo {

namespace {
// The least width the label asks of its layout is its widest word, up to this: a wider word breaks anyway.
constexpr int kMostUnbroken = 240;
} // namespace

WrappingLabel::WrappingLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
    , m_document(std::make_unique<QTextDocument>())
{
    // The document's default margin would add space that textMargins does not count.
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(false);
    setTextFormat(Qt::PlainText);
    // Sets the size policy's height for width; the wrapping itself is this label's.
    setWordWrap(true);
    setFocusPolicy(Qt::ClickFocus); // for Ctrl+C
    setCursor(Qt::IBeamCursor);
    setText(text);
}

WrappingLabel::~WrappingLabel() = default;

// Returns the shared document laid out for `width`; a negative width means no wrapping. Each
// property is set only when it differs, to spare a needless new layout.
QTextDocument *WrappingLabel::layOut(qreal width) const
{
    // QLabel::setText is not virtual: the text is taken up here, where it is needed.
    if (!m_laidOut || m_laidText != text()) {
        m_laidOut = true;
        m_laidText = text();
        m_document->setPlainText(m_laidText);
        // Old positions could lie past the end of the new text, so a change of text drops the
        // selection.
        m_anchor = m_position = 0;
    }
    if (m_document->defaultFont() != font())
        m_document->setDefaultFont(font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    // Wrapping breaks inside a word only when the word does not fit on a line by itself.
    option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QTextOption now = m_document->defaultTextOption();
    if (now.alignment() != option.alignment() || now.wrapMode() != option.wrapMode())
        m_document->setDefaultTextOption(option);
    if (m_document->textWidth() != width)
        m_document->setTextWidth(width);
    return m_document.get();
}

QMargins WrappingLabel::textMargins() const
{
    const int m = margin();
    return contentsMargins() + QMargins(m, m, m, m);
}

// Finds where the document's top left corner goes. Only the vertical alignment is worked out here,
// as the horizontal one is part of the document's text option: text 40 high, centred in an area
// 100 high, starts 30 below the area's top.
QPointF WrappingLabel::textOrigin() const
{
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const qreal height = layOut(area.width())->size().height();
    qreal y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - height;
    return {qreal(area.left()), y};
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins m = textMargins();
    // Kept at 1 or more, since a negative width would turn wrapping off in layOut. A width of 100
    // with margins of 8 on both sides leaves 84.
    const int room = std::max(1, width - m.left() - m.right());
    return int(std::ceil(layOut(room)->size().height())) + m.top() + m.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    // As wide as the text on one line, up to about 80 characters, and as tall as that makes it.
    const QMargins m = textMargins();
    const int natural = int(std::ceil(layOut(-1)->size().width())) + m.left() + m.right();
    const int most = fontMetrics().averageCharWidth() * 80 + m.left() + m.right();
    // A natural width of 900 against a `most` of 560 gives 560, unless maximumWidth() is smaller,
    // and the height then follows from wrapping at that width.
    const int width = std::max(1, std::min({natural, most, maximumWidth()}));
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const
{
    const QMargins m = textMargins();
    int widest = 0;
    const QFontMetrics fm = fontMetrics();
    for (const auto word : QStringView(text()).split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word.toString()));
    const QSize hint = sizeHint();
    // sizeHint has left the document wrapped, so it is laid out unwrapped again; line breaks in
    // the text still count as lines here.
    const int oneLine = int(std::ceil(layOut(-1)->size().height())) + m.top() + m.bottom();
    // A widest word of 300 counts as 240 before the margins, and neither side goes beyond the size
    // hint.
    return {std::min(hint.width(), std::min(widest, kMostUnbroken) + m.left() + m.right()),
            std::min(hint.height(), oneLine)};
}

void WrappingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    // This also lays the document out for the current text and width, so it has to come before the
    // selection is read and the document drawn.
    const QPointF origin = textOrigin();
    auto *doc = m_document.get();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws its text in the palette's Text colour, while a label's colour is that of
    // its foreground role.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    if (m_anchor != m_position) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(doc);
        selection.cursor.setPosition(m_anchor);
        selection.cursor.setPosition(m_position, QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections << selection;
    }
    painter.translate(origin);
    doc->documentLayout()->draw(&painter, context);
}

int WrappingLabel::positionAt(QPointF at) const
{
    const QPointF origin = textOrigin();
    // A fuzzy hit takes a point beside the text to a position near it, so a drag may leave the
    // lines.
    const int position = m_document->documentLayout()->hitTest(at - origin, Qt::FuzzyHit);
    // characterCount() includes the closing paragraph separator: "abc" counts 4, and its positions
    // run from 0 to 3.
    return std::clamp(position, 0, m_document->characterCount() - 1);
}

void WrappingLabel::select(int from, int to)
{
    // Taking up a changed text resets the selection and alters the length, so it comes before the
    // clamping.
    layOut(contentsRect().width());
    const int end = m_document->characterCount() - 1;
    m_anchor = std::clamp(from, 0, end);
    m_position = std::clamp(to, 0, end);
    update();
}

QString WrappingLabel::selection() const
{
    layOut(contentsRect().width());
    QTextCursor cursor(m_document.get());
    cursor.setPosition(m_anchor);
    cursor.setPosition(m_position, QTextCursor::KeepAnchor);
    // Going through the fragment gives ordinary newlines, where selectedText() would give Unicode
    // paragraph separators.
    return cursor.selection().toPlainText();
}

void WrappingLabel::copySelection() const
{
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setText(selection());
}

void WrappingLabel::offerSelection() const
{
    // On X11 a selection goes to the selection clipboard as it is made.
    auto *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_anchor != m_position)
        clipboard->setText(selection(), QClipboard::Selection);
}

void WrappingLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepted for the other buttons too, so that the press does not go on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int at = positionAt(event->position());
    // With Shift the anchor stays and the click extends the selection; without it both ends meet,
    // which clears the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = at;
    m_position = at;
    m_dragging = true;
    update();
}

void WrappingLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    m_position = positionAt(event->position());
    update();
}

void WrappingLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    offerSelection();
}

void WrappingLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    QTextCursor cursor(m_document.get());
    cursor.setPosition(positionAt(event->position()));
    cursor.select(QTextCursor::WordUnderCursor);
    // m_dragging is not set here, so the release that follows does nothing and the selection is
    // offered below instead.
    m_anchor = cursor.anchor();
    m_position = cursor.position();
    update();
    offerSelection();
}

void WrappingLabel::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copySelection();
    } else if (event == QKeySequence::SelectAll) {
        select(0, int(text().size()));
        offerSelection();
    } else {
        // Other keys go on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}

void WrappingLabel::focusOutEvent(QFocusEvent *event)
{
    // As in any text: the selection goes when the focus moves on, not when a menu or another window opens.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        m_anchor != m_position) {
        m_anchor = m_position;
        update();
    }
    QLabel::focusOutEvent(event);
}

void WrappingLabel::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu has to outlive this method and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *copy = menu->addAction(tr("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(m_anchor != m_position);
    connect(copy, &QAction::triggered, this, &WrappingLabel::copySelection);
    auto *all = menu->addAction(tr("Select All"));
    all->setShortcut(QKeySequence::SelectAll);
    connect(all, &QAction::triggered, this, [this] {
        select(0, int(text().size()));
        offerSelection();
    });
    menu->popup(event->globalPos());
}

} // namespace vesparo
