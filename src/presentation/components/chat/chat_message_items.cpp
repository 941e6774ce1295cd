/*
 * Lays out and paints the chat rows other than answers: the question bubble, the progress text and
 * the waiting dots. The list calls heightForWidth first, which wraps and measures the text, and
 * then passes the row's rectangle to paint and the hit tests, which rely on that measurement. An
 * animated item's step only moves a phase on by the time passed; paint turns the phase into a
 * picture.
 */
#include "presentation/components/chat/chat_message_items.h"

#include "presentation/components/markdown_view/citation_link.h"
#include "presentation/components/markdown_view/markdown_view.h"
#include "utils/my_light_theme.h"
#include "utils/product_logo.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

// An empty href gives the default result with kind None, so a caller can pass on whatever anchor
// lookup it made. Only citations get a tooltip.
ChatMessageItem::HitResult ChatMessageItem::linkHit(const QString &href)
{
    if (href.isEmpty())
        return {};
    const LinkTarget target = parseCitationLink(href);
    return {Hit::Link, href,
            target.kind == LinkTarget::Kind::Citation ? MarkdownView::citationToolTip(target) : QString()};
}

namespace {
constexpr int kBubblePadding = 12;
constexpr int kRowGap = 16;
constexpr int kLogoSize = 28;
} // namespace

QuestionMessageItem::QuestionMessageItem(QString message)
    : m_message(std::move(message))
{
    m_markdown.setFont(kMyLightTheme.bodyMedium());
    m_markdown.setColor(kMyLightTheme.color(kMyLightTheme.text));
    m_markdown.setPlainText(m_message);
}

int QuestionMessageItem::heightForWidth(int width)
{
    // The layout is kept by width alone, because the message never changes after construction. A
    // width of 600 leaves 480 - 24 = 456 for the text, and 40 is the least. Sizes are rounded up
    // so that no fraction of a pixel is cut off.
    if (width != m_width) {
        m_width = width;
        const int maxText = std::max(40, int(width * 0.8) - 2 * kBubblePadding);
        m_markdown.setTextWidth(maxText);
        m_textSize = QSize(int(std::ceil(m_markdown.idealWidth())), int(std::ceil(m_markdown.height())));
    }
    return m_textSize.height() + 2 * kBubblePadding + kRowGap;
}

QPointF QuestionMessageItem::textOrigin(const QRect &rect) const
{
    return bubbleRect(rect).topLeft() + QPointF(kBubblePadding, kBubblePadding);
}

QRect QuestionMessageItem::bubbleRect(const QRect &rect) const
{
    const QSize size = m_textSize + QSize(2 * kBubblePadding, 2 * kBubblePadding);
    // QRect::right() is left + width - 1, hence the + 1: in a row from 0 to 599 a bubble 200 wide
    // starts at 400.
    return {rect.right() - size.width() + 1, rect.top(), size.width(), size.height()};
}

void QuestionMessageItem::paint(QPainter &painter, const QRect &rect, const QRect &clip)
{
    const QRect bubble = bubbleRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMyLightTheme.color(kMyLightTheme.lightGrey));
    painter.drawRoundedRect(bubble, 12, 12);
    m_markdown.paint(painter, textOrigin(rect), clip);
}

ResearchMessageItem::ResearchMessageItem()
{
    m_markdown.setFont(kMyLightTheme.bodyMedium());
    m_markdown.setColor(kMyLightTheme.color(kMyLightTheme.secondaryText));
}

void ResearchMessageItem::setMessage(const QString &message) { m_markdown.setText(message); }

int ResearchMessageItem::heightForWidth(int width)
{
    // Wrapped again on each call, since setMessage can change the text at the same width. The logo
    // and the gap of 12 taken off here must match textOrigin.
    m_markdown.setTextWidth(width - kLogoSize - 12);
    return std::max<int>(kLogoSize, int(std::ceil(m_markdown.height()))) + kRowGap;
}

void ResearchMessageItem::paint(QPainter &painter, const QRect &rect, const QRect &clip)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintProductLogo(painter, QRectF(rect.left(), rect.top(), kLogoSize, kLogoSize));
    const QPointF origin = textOrigin(rect);
    m_markdown.paint(painter, origin, clip);
    // The light band sweeps over the text once a second and a half.
    const qreal width = m_markdown.height() > 0 ? rect.width() - kLogoSize - 12 : 0;
    if (width > 0) {
        // The band's centre runs from 60 left of the text to 60 right of it, so it enters and
        // leaves unseen. With a width of 400 and a phase of 750 it stands at 0.5 * 520 - 60 = 200,
        // the middle.
        const qreal x = origin.x() + (m_phaseMs % 1500) / 1500.0 * (width + 120) - 60;
        QLinearGradient band(x - 60, 0, x + 60, 0);
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(255, 255, 255, 150));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRectF(origin, QSizeF(width, m_markdown.height())), band);
    }
}

QPointF ResearchMessageItem::textOrigin(const QRect &rect) const
{
    return {rect.left() + kLogoSize + 12.0, rect.top() + 4.0};
}

ChatMessageItem::HitResult ResearchMessageItem::hitAt(const QRect &rect, QPoint position)
{
    return linkHit(m_markdown.anchorAt(position - textOrigin(rect)));
}

bool ResearchMessageItem::step(int elapsedMs)
{
    m_phaseMs += elapsedMs;
    return true;
}

int ReplyingMessageItem::heightForWidth(int width)
{
    Q_UNUSED(width);
    return 30 + kRowGap;
}

void ReplyingMessageItem::paint(QPainter &painter, const QRect &rect, const QRect &clip)
{
    Q_UNUSED(clip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor color = kMyLightTheme.color(kMyLightTheme.primary);
    for (int i = 0; i < 3; ++i) {
        // Each dot lags the one before by a third of the period; the added 1.0 keeps the argument
        // of fmod from going negative. At phase 0 the opacities are 1.0, 0.5 and 0.75.
        const double phase = std::fmod(m_phaseMs / double(kPeriodMs) + 1.0 - i / 3.0, 1.0);
        color.setAlphaF(float(0.25 + 0.75 * (1.0 - phase)));
        painter.setBrush(color);
        painter.drawEllipse(QRectF(rect.left() + 4 + i * 14, rect.top() + 10, 9, 9));
    }
}

bool ReplyingMessageItem::step(int elapsedMs)
{
    // A change is reported once per 100 ms: going from 90 to 110 counts, from 110 to 130 does not.
    // The phase wraps at a whole number of periods, so the fade does not jump.
    const int before = m_phaseMs / 100;
    m_phaseMs = (m_phaseMs + elapsedMs) % (kPeriodMs * 1000);
    return m_phaseMs / 100 != before;
}

} // namespace vesparo
