/*
 * Draws an icon centred in a widget fixed at the hover size and animates only the drawn size, so
 * the surrounding layout stays still. Entering and leaving choose the target, the animation
 * updates m_current, and paintEvent draws from it. Whether a callback was given decides the
 * colour, the cursor, the growth and whether clicks are consumed.
 */
#include "presentation/components/hover_to_enlarged_icon.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vesparo {

HoverToEnlargedIcon::HoverToEnlargedIcon(const QString &iconName, int size, int hoverSize,
                                         std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_size(size)
    , m_hoverSize(hoverSize)
    , m_onTap(std::move(onTap))
    , m_current(size)
    , m_animation(new QVariantAnimation(this))
{
    setFixedSize(hoverSize, hoverSize);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    m_animation->setDuration(100);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_current = v.toReal();
        update();
    });
}

HoverToEnlargedIcon::~HoverToEnlargedIcon() = default;

QColor HoverToEnlargedIcon::color() const
{
    return kMyLightTheme.color(m_onTap ? kMyLightTheme.primary : kMyLightTheme.disabledGrey);
}

void HoverToEnlargedIcon::animateTo(int size)
{
    m_animation->stop();
    // Starting from the size now drawn lets a pointer that leaves halfway shrink the icon from
    // there without a jump.
    m_animation->setStartValue(m_current);
    m_animation->setEndValue(qreal(size));
    m_animation->start();
}

void HoverToEnlargedIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Half the unused space goes on each side: a 30 px icon in a 40 px widget starts at (5, 5).
    const QRectF box(QPointF(width() - m_current, height() - m_current) / 2, QSizeF(m_current, m_current));
    paintMaterialIcon(p, box, m_iconName, color());
}

void HoverToEnlargedIcon::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_onTap)
        animateTo(m_hoverSize);
}

void HoverToEnlargedIcon::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    animateTo(m_size);
}

// Without a callback the press stays unaccepted and goes on to the parent, so an inactive icon
// does not swallow clicks meant for what is behind it.
void HoverToEnlargedIcon::mousePressEvent(QMouseEvent *event) { event->setAccepted(bool(m_onTap)); }

void HoverToEnlargedIcon::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        m_onTap();
        return;
    }
    event->ignore();
}

} // namespace vesparo
