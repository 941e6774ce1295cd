#pragma once

#include <QCheckBox>

class QPainter;

namespace vesparo {

// A check box drawn exactly as the list rows below it draw theirs, so that a header's "all" box has the
// rows' size, colours and place. Only the box reacts; it has no text of its own.
class RowCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowCheckBox)
public:
    enum class Look {
        // The check-box glyph of the icon font, 24 px (the documents' file list).
        glyph,
        // A drawn 18 px box, filled with a white tick when checked (the research source list).
        box,
    };

    explicit RowCheckBox(Look look, QWidget *parent = nullptr);
    ~RowCheckBox() override;

    static constexpr int kGlyphSize = 24;
    static constexpr int kBoxSize = 18;

    // What the rows paint, at `rect` (the glyph's or the box's square).
    static void paint(QPainter &painter, const QRectF &rect, Look look, bool checked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    Look m_look;
};

} // namespace vesparo
