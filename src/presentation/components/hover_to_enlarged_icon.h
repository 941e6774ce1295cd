#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace vesparo {

// An icon that grows from `size` to `hoverSize` under the pointer when it can be tapped. Without
// `onTap` it is grey, keeps its size and shows the normal cursor.
class HoverToEnlargedIcon final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoverToEnlargedIcon)
public:
    HoverToEnlargedIcon(const QString &iconName, int size, int hoverSize, std::function<void()> onTap,
                        QWidget *parent = nullptr);
    ~HoverToEnlargedIcon() override;

    qreal currentSize() const { return m_current; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void animateTo(int size);

    QString m_iconName;
    int m_size;
    int m_hoverSize;
    std::function<void()> m_onTap;
    qreal m_current;
    QVariantAnimation *m_animation;
};

} // namespace vesparo
