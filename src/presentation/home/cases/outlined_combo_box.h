#pragma once

#include <QComboBox>

namespace vesparo {

// A drop-down drawn like the outlined text fields beside it: a rounded border (the primary colour while
// it has the focus or is open), the chosen entry or the placeholder, and the arrow.
class OutlinedComboBox final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutlinedComboBox)
public:
    explicit OutlinedComboBox(QWidget *parent = nullptr);
    ~OutlinedComboBox() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vesparo
