#include "presentation/home/home_menu/settings/settings_widgets.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo::settings_widgets {

namespace {

// White in every mode: the button's own colour tells whether it can be pressed.
QIcon whiteIcon(const QString &name)
{
    const QIcon source = icon(name, Qt::white);
    QIcon result;
    for (const int size : {20, 24, 48}) {
        const QPixmap pixmap = source.pixmap(size, QIcon::Normal);
        result.addPixmap(pixmap, QIcon::Normal);
        result.addPixmap(pixmap, QIcon::Disabled);
        result.addPixmap(pixmap, QIcon::Active);
    }
    return result;
}

} // namespace

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(textFont(text_styles::kBodyMedium));
    setForeground(label, kMyLightTheme.color(kMyLightTheme.strongText));
    return label;
}

QPushButton *filledButton(const QString &iconName, const QString &text, int width, int height,
                          QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    if (!iconName.isEmpty()) {
        button->setIcon(whiteIcon(iconName));
        button->setIconSize({22, 22});
    }
    // The theme's side padding would leave no room for the icon in a 50-pixel button. The height goes
    // into the style sheet too: its own minimum height would otherwise replace the fixed one.
    button->setStyleSheet(u"padding: 0 4px; min-height: %1px; max-height: %1px;"_s.arg(height));
    button->setFixedSize(width, height);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLineEdit *field(bool readOnly, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(readOnly);
    edit->setMinimumHeight(40);
    return edit;
}

QWidget *fieldRow(QWidget *field, QWidget *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

} // namespace vesparo::settings_widgets
