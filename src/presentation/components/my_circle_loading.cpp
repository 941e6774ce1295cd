/*
 * Draws a spinning arc whose length swells and shrinks, driven by an endless animation. Each
 * animation step stores `m_phase`, from 0 to 1, and asks for a repaint; `paintEvent` derives the
 * arc from that phase alone. Showing the widget starts the animation and hiding it stops it, so a
 * hidden indicator causes no repaints.
 */
#include "presentation/components/my_circle_loading.h"

#include "utils/my_light_theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace vesparo {

namespace {
constexpr int kCycleMs = 1600;
constexpr qreal kStroke = 4;
} // namespace

MyCircleLoading::MyCircleLoading(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kCycleMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_phase = v.toReal();
        update();
    });
}

MyCircleLoading::~MyCircleLoading() = default;

bool MyCircleLoading::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void MyCircleLoading::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void MyCircleLoading::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void MyCircleLoading::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(width() - kSize, height() - kSize) / 2, QSizeF(kSize, kSize));
    // Inset by half the pen, 2 pixels, because the stroke is centred on its path and would
    // otherwise reach outside the box.
    const QRectF arc = box.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    // The arc grows and shrinks once per cycle while the whole turns; the head leads, the tail follows.
    const qreal wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * m_phase);
    const qreal sweep = 15 + 255 * wave;
    // At phase 0 the sweep is 15 degrees from 0; at 0.5 it is 270 from -480; at 1 it is 15 again
    // from -720, two full turns, so the loop restarts without a jump.
    const qreal start = -(m_phase * 720 + wave * 120);
    p.setPen(QPen(m_color.isValid() ? m_color : kMyLightTheme.color(kMyLightTheme.primary), kStroke,
                  Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise when positive; the minus
    // signs make it turn clockwise.
    p.drawArc(arc, qRound(start * 16), qRound(-sweep * 16));
}

} // namespace vesparo
