#pragma once

#include <QPushButton>

namespace vesparo {

// A list column's header: its name, and the sort arrow (the button's icon) right after the name however
// wide the column is; a name too long for the column is cut with "…" before the arrow. A right-to-left
// button put the arrow at the column's far edge, away from a short name. The caller's style sheet gives
// the button `kPadding` at its sides.
class ColumnSortButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnSortButton)
public:
    static constexpr int kPadding = 8;
    static constexpr int kArrowGap = 4;

    explicit ColumnSortButton(const QString &text, QWidget *parent = nullptr);
    ~ColumnSortButton() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vesparo
