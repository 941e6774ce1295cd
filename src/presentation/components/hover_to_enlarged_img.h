#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace vesparo {

// An image `height` pixels high with a grey border and corners of 12 that grows to 1.05 times its
// size under the pointer. The widget keeps room for the grown image, so hovering moves nothing.
class HoverToEnlargedImg final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoverToEnlargedImg)
public:
    HoverToEnlargedImg(int height, const QString &assetPath, std::function<void()> onTap,
                       QWidget *parent = nullptr);
    ~HoverToEnlargedImg() override;

    static constexpr qreal kHoverScale = 1.05;
    qreal scale() const { return m_scale; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(qreal scale);

    int m_height;
    QPixmap m_image;
    std::function<void()> m_onTap;
    qreal m_scale = 1.0;
    QVariantAnimation *m_animation;
};

} // namespace vesparo
