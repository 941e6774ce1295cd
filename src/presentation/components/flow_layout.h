#pragma once

#include <QLayout>
#include <QList>

namespace vesparo {

// Lays its items out left to right and wraps to further lines, `spacing` apart both ways. Its height
// follows its width.
class FlowLayout final : public QLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowLayout)
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    void insertWidget(int index, QWidget *widget);
    // Each line centred in the width instead of starting at the left.
    void setCentered(bool centered) { m_centered = centered; }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    // The last item takes the rest of its line (a text field after chips: the whole line reacts).
    void setLastFillsLine(bool fills) { m_lastFillsLine = fills; }

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    bool m_centered = false;
    bool m_lastFillsLine = false;
};

} // namespace vesparo
