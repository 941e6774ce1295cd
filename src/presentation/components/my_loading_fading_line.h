#pragma once

#include <QWidget>

#include <chrono>

class QPainter;
class QVariantAnimation;

namespace vesparo {

// A ring of short lines that fade one after another, 30 pixels, in the primary colour, one turn per
// `duration`; centred in its space, transparent around. It animates only while shown.
class MyLoadingFadingLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyLoadingFadingLine)
public:
    explicit MyLoadingFadingLine(std::chrono::milliseconds duration = std::chrono::milliseconds(500),
                                 QWidget *parent = nullptr);
    ~MyLoadingFadingLine() override;

    static constexpr int kSize = 30;
    // Draws the ring centred on `centre` at `phase` (0 to 1, one turn), for views that paint their own
    // stand-ins.
    static void paintRing(QPainter &painter, QPointF centre, qreal phase);
    std::chrono::milliseconds duration() const;
    bool isAnimating() const;

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_animation;
    qreal m_phase = 0;
};

} // namespace vesparo
