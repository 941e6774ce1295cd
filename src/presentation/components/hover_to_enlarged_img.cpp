/*
 * Draws an image with rounded corners and a border, scaled about the widget's centre while the
 * pointer is over it. sizeHint reserves the enlarged size, and paintEvent works back from it to
 * the size for the current m_scale, which the hover animation changes. A left click released
 * inside the widget runs the callback, if there is one.
 */
#include "presentation/components/hover_to_enlarged_img.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace vesparo {

namespace {
constexpr int kRadius = 12;
}

HoverToEnlargedImg::HoverToEnlargedImg(int height, const QString &assetPath, std::function<void()> onTap,
                                       QWidget *parent)
    : QWidget(parent)
    , m_height(height)
    , m_image(assetPath)
    , m_onTap(std::move(onTap))
    , m_animation(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toReal();
        update();
    });
}

HoverToEnlargedImg::~HoverToEnlargedImg() = default;

QSize HoverToEnlargedImg::sizeHint() const
{
    // A missing image keeps a 4:3 placeholder so the layout does not jump.
    const qreal aspect = m_image.isNull() ? 4.0 / 3.0 : qreal(m_image.width()) / m_image.height();
    // Rounded up so the enlarged image is not cut off: a height of 100 with a 2:1 image asks for
    // 210 by 105.
    return QSize(qCeil(m_height * aspect * kHoverScale), qCeil(m_height * kHoverScale));
}

void HoverToEnlargedImg::animateTo(qreal scale)
{
    m_animation->stop();
    // Continues from the scale now shown, so a quick leave and re-enter does not make the image
    // jump.
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(scale);
    m_animation->start();
}

void HoverToEnlargedImg::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Dividing takes the reserved room out again. With a hint of 210 by 105, scale 1 draws 200 by
    // 100 with 5 px free at left and right, and scale 1.05 fills the hint.
    const QSizeF base = QSizeF(sizeHint()) / kHoverScale * m_scale;
    const QRectF box(QPointF(width() - base.width(), height() - base.height()) / 2, base);
    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    p.save();
    // The clip rounds the corners of the image or placeholder; restore() drops it so that the
    // border is drawn unclipped on top.
    p.setClipPath(clip);
    if (m_image.isNull()) {
        p.fillRect(box, t.color(t.surfaceTint));
        // The icon takes the middle third of the placeholder in each direction.
        paintMaterialIcon(
            p, box.adjusted(box.width() / 3, box.height() / 3, -box.width() / 3, -box.height() / 3), u"image",
            t.color(t.disabledGrey));
    } else {
        p.drawPixmap(box, m_image, m_image.rect());
    }
    p.restore();
    p.setPen(QPen(t.color(t.disabledGrey), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void HoverToEnlargedImg::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    animateTo(kHoverScale);
}

void HoverToEnlargedImg::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    animateTo(1.0);
}

void HoverToEnlargedImg::mousePressEvent(QMouseEvent *event) { event->accept(); }

void HoverToEnlargedImg::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so the position check lets a user drag off to abandon a click.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

} // namespace vesparo
