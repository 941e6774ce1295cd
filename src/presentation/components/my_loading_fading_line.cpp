/*
 * Draws a ring of twelve short lines whose brightness travels round. An endless animation stores
 * the phase and asks for a repaint, and it runs only between `showEvent` and `hideEvent`. The
 * drawing itself is the static `paintRing`, which needs no widget, only a painter, a centre and a
 * phase.
 */
#include "presentation/components/my_loading_fading_line.h"

#include "utils/my_light_theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace vesparo {

namespace {
constexpr int kLines = 12;
}

MyLoadingFadingLine::MyLoadingFadingLine(std::chrono::milliseconds duration, QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // Zero or negative durations become 1 ms, and `duration()` then reports that 1 ms.
    m_animation->setDuration(int(std::max<qint64>(1, duration.count())));
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_phase = v.toReal();
        update();
    });
}

MyLoadingFadingLine::~MyLoadingFadingLine() = default;

std::chrono::milliseconds MyLoadingFadingLine::duration() const
{
    return std::chrono::milliseconds(m_animation->duration());
}

bool MyLoadingFadingLine::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void MyLoadingFadingLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void MyLoadingFadingLine::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void MyLoadingFadingLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintRing(p, QRectF(rect()).center(), m_phase);
}

void MyLoadingFadingLine::paintRing(QPainter &p, QPointF centre, qreal phase)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    QColor color = kMyLightTheme.color(kMyLightTheme.primary);
    // Lines run from 6.75 to 13.5 pixels from the centre; the round cap adds 1.25, which stays
    // inside the 15 pixel radius.
    const qreal outer = kSize / 2.0 - 1.5;
    const qreal inner = outer * 0.5;
    for (int i = 0; i < kLines; ++i) {
        // The line the turn has just reached is solid; those behind it fade out.
        const qreal behind = std::fmod(phase - qreal(i) / kLines + 1.0, 1.0);
        color.setAlphaF(float(0.15 + 0.85 * (1.0 - behind)));
        p.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Each line is turned from the upright position, so the rotation must be undone before the
        // next one or the angles would add up.
        p.save();
        p.rotate(360.0 * i / kLines);
        p.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        p.restore();
    }
    p.restore();
}

} // namespace vesparo
