#include "presentation/components/icon_button.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QPushButton>
#include <QToolButton>

namespace vesparo {

namespace {

void apply(QAbstractButton *button, const IconButtonLook &look)
{
    if (!look.objectName.isEmpty())
        button->setObjectName(look.objectName);
    if (!look.icon.isEmpty())
        button->setIcon(
            icon(look.icon, look.color.isValid() ? look.color : kMyLightTheme.color(kMyLightTheme.primary)));
    if (look.iconSize > 0)
        button->setIconSize(QSize(look.iconSize, look.iconSize));
    if (!look.tooltip.isEmpty())
        button->setToolTip(look.tooltip);
    // A screen reader names a button by its text, never by its tooltip: an icon alone says nothing, so
    // without a name of its own the button takes its tooltip's.
    const QString name = !look.accessibleName.isEmpty() ? look.accessibleName
                         : button->text().isEmpty()     ? look.tooltip
                                                        : QString();
    if (!name.isEmpty())
        button->setAccessibleName(name);
    if (!look.fixedSize.isEmpty())
        button->setFixedSize(look.fixedSize);
    if (look.pointingHand)
        button->setCursor(Qt::PointingHandCursor);
    if (!look.takesFocus)
        button->setFocusPolicy(Qt::NoFocus);
}

} // namespace

QToolButton *makeIconButton(const IconButtonLook &look, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    apply(button, look);
    button->setAutoRaise(look.autoRaise);
    return button;
}

QPushButton *makeIconTextButton(const QString &text, const IconButtonLook &look, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    apply(button, look);
    return button;
}

} // namespace vesparo
