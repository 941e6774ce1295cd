/*
 * Declares a stepper whose buttons ask for a new number through a callback, while its owner
 * decides and confirms the number with `setQuantity()`.
 */
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace vesparo {

// Minus, the quantity, plus: keeps a number of units within 1 to 99.
class QuantityArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuantityArea)
public:
    QuantityArea(qint64 quantity, std::function<void(qint64)> onChanged, QWidget *parent = nullptr);
    ~QuantityArea() override;

    void setQuantity(qint64 quantity);
    qint64 quantity() const { return m_quantity; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QLabel *valueLabel() const { return m_value; }

private:
    qint64 m_quantity;
    // Gets the requested value while `m_quantity` still holds the old one; when empty, clicks do
    // nothing.
    std::function<void(qint64)> m_onChanged;
    QToolButton *m_minus;
    QLabel *m_value;
    QToolButton *m_plus;
};

} // namespace vesparo
