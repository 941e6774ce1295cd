#pragma once

#include <QAbstractButton>

namespace vesparo {

// A label as a chip: plain, checkable (a check mark when on), dark ("Select All"), or with a remove mark.
class LabelChip final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelChip)
public:
    enum class Style { plain, dark };
    explicit LabelChip(const QString &text, QWidget *parent = nullptr);
    ~LabelChip() override;

    void setStyle(Style style)
    {
        m_style = style;
        update();
    }
    void setShowsCheck(bool shows)
    {
        m_showsCheck = shows;
        updateGeometry();
        update();
    }
    // A remove mark at the end; pressing it raises `removePressed`, not `clicked`.
    void setRemovable(bool removable)
    {
        m_removable = removable;
        updateGeometry();
        update();
    }
    bool isRemovable() const { return m_removable; }
    // Where the remove mark sits.
    QRect removeRect() const;

    QSize sizeHint() const override;
    // A few letters and "…": a long label gives way to the room its row has rather than widening it.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void removePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int textRoom() const;

    Style m_style = Style::plain;
    bool m_showsCheck = false;
    bool m_removable = false;
};

// Sorts labels by their lower-cased texts; equal ones keep their order.
QList<QString> sortedLabels(QList<QString> labels);

} // namespace vesparo
