/*
 * Shows a quantity between a minus and a plus button and reports the change a click asks for
 * without applying it. A click passes the neighbouring value to the callback; the number shown
 * moves only when the owner answers with `setQuantity()`, which also updates the buttons at both
 * ends of the range.
 */
#include "presentation/home/subscription/shared/quantity_area.h"

#include "presentation/components/icon_button.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {

QuantityArea::QuantityArea(qint64 quantity, std::function<void(qint64)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_quantity(quantity)
    , m_onChanged(std::move(onChanged))
    , m_minus(makeIconButton(
          {.icon = u"remove"_s, .iconSize = 20, .accessibleName = u"Fewer"_s, .pointingHand = false}, this))
    , m_value(new QLabel(this))
    , m_plus(makeIconButton(
          {.icon = u"add"_s, .iconSize = 20, .accessibleName = u"More"_s, .pointingHand = false}, this))
{
    setFixedWidth(110);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_minus);
    m_value->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_value, 1);
    layout->addWidget(m_plus);
    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_quantity > 1 && m_onChanged)
            m_onChanged(m_quantity - 1);
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_quantity < 99 && m_onChanged)
            m_onChanged(m_quantity + 1);
    });
    // Comes last because it writes to the label and both buttons.
    setQuantity(quantity);
}

QuantityArea::~QuantityArea() = default;

// Stores the value as given, without clamping, and does not call `m_onChanged`, so an owner can
// call it from that callback without a loop.
void QuantityArea::setQuantity(qint64 quantity)
{
    m_quantity = quantity;
    m_value->setText(QString::number(quantity));
    m_minus->setEnabled(quantity > 1);
    m_plus->setEnabled(quantity < 99);
}

} // namespace vesparo
