#include "presentation/components/icon_button.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QPushButton>
#include <QToolButton>

namespace vesparo {

namespace {

void apply(QAbstractButton *button, const IconButtonSpec &spec)
{
    if (!spec.objectName.isEmpty())
        button->setObjectName(spec.objectName);
    if (!spec.icon.isEmpty())
        button->setIcon(
            icon(spec.icon, spec.color.isValid() ? spec.color : kMyLightTheme.color(kMyLightTheme.primary)));
    if (spec.iconSize > 0)
        button->setIconSize(QSize(spec.iconSize, spec.iconSize));
    if (!spec.tooltip.isEmpty())
        button->setToolTip(spec.tooltip);
    if (!spec.accessibleName.isEmpty())
        button->setAccessibleName(spec.accessibleName);
    if (!spec.fixedSize.isEmpty())
        button->setFixedSize(spec.fixedSize);
    if (spec.pointingHand)
        button->setCursor(Qt::PointingHandCursor);
    if (!spec.takesFocus)
        button->setFocusPolicy(Qt::NoFocus);
}

} // namespace

QToolButton *makeIconButton(const IconButtonSpec &spec, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    apply(button, spec);
    button->setAutoRaise(spec.autoRaise);
    return button;
}

QPushButton *makeIconTextButton(const QString &text, const IconButtonSpec &spec, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    apply(button, spec);
    return button;
}

} // namespace vesparo
