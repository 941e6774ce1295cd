/*
 * Paints a bordered card around its child and turns pointer events into a shadow and a tap.
 * Entering and leaving drive one animation of a lift between 0 and 1, from which both the blur and
 * the opacity of the shadow follow. A tap is a left press and a left release that both land on the
 * card, and it runs the callback.
 */
#include "presentation/components/hover_button.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vesparo {

namespace {
constexpr int kRadius = 12;
constexpr int kHoverMs = 200;
} // namespace

HoverButton::HoverButton(std::function<void()> onTap, const QColor &borderColor, QWidget *child,
                         QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
    , m_borderColor(borderColor)
    , m_shadow(new QGraphicsDropShadowEffect(this))
    , m_animation(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    // One pixel on each side keeps the child off the painted border.
    layout->setContentsMargins(1, 1, 1, 1);
    if (child) {
        child->setParent(this);
        layout->addWidget(child);
    }
    m_shadow->setOffset(0, 2);
    m_shadow->setColor(QColor(16, 24, 40, 0));
    m_shadow->setBlurRadius(0);
    setGraphicsEffect(m_shadow);
    m_animation->setDuration(kHoverMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const qreal lift = v.toReal();
        m_shadow->setBlurRadius(4 * lift);
        m_shadow->setColor(QColor(16, 24, 40, qRound(90 * lift)));
    });
}

HoverButton::~HoverButton() = default;

void HoverButton::animateTo(qreal lift)
{
    m_animation->stop();
    // The blur is 4 times the lift, so dividing gives back the lift now shown. Leaving at a blur
    // of 2 starts from 0.5 instead of jumping to full.
    m_animation->setStartValue(m_shadow->blurRadius() / 4);
    m_animation->setEndValue(lift);
    m_animation->start();
}

void HoverButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_borderColor, 1));
    p.setBrush(palette().color(QPalette::Base));
    // Moving in by half a pixel keeps the whole 1 px pen inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void HoverButton::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    m_hovered = true;
    animateTo(1);
}

void HoverButton::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    m_hovered = false;
    animateTo(0);
}

void HoverButton::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag and so cancels the tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HoverButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The callback comes last, after the press state is reset, so nothing here touches the card
    // once it returns.
    if (tap && m_onTap)
        m_onTap();
}

} // namespace vesparo
