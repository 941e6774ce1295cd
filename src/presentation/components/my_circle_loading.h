#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace vesparo {

// The loading indicator of every list and page: a spinning arc, 30 by 30, in the primary colour,
// centred in whatever space it is given. It animates only while shown.
class MyCircleLoading final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyCircleLoading)
public:
    explicit MyCircleLoading(QWidget *parent = nullptr);
    ~MyCircleLoading() override;

    static constexpr int kSize = 30;
    bool isAnimating() const;
    // The arc's colour; the primary colour unless set (white on a busy button).
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_animation;
    qreal m_phase = 0.3;
    QColor m_color;
};

} // namespace vesparo
