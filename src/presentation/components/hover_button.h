#pragma once

#include <QColor>
#include <QFrame>

#include <functional>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace vesparo {

// A clickable card: `child` inside a border of `borderColor` with corners of 12, lifted by a soft
// shadow while the pointer is over it.
class HoverButton final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoverButton)
public:
    HoverButton(std::function<void()> onTap, const QColor &borderColor, QWidget *child,
                QWidget *parent = nullptr);
    ~HoverButton() override;

    bool isHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(qreal lift);

    std::function<void()> m_onTap;
    QColor m_borderColor;
    QGraphicsDropShadowEffect *m_shadow;
    QVariantAnimation *m_animation;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace vesparo
