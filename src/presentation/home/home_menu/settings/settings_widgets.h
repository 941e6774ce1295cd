#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vesparo {

// The parts both pages of the settings window are made of.
namespace settings_widgets {

// The caption above a field ("Your Name", "Email", ...).
QLabel *caption(const QString &text, QWidget *parent = nullptr);

// A filled button of `width` x `height` showing a white icon, and text when given. Filled buttons are
// dark blue when they can be pressed and light grey when they cannot; the icon stays white on both.
QPushButton *filledButton(const QString &iconName, const QString &text, int width, int height,
                          QWidget *parent = nullptr);

// An outlined text field, read-only when asked.
QLineEdit *field(bool readOnly, QWidget *parent = nullptr);

// A field and the button at its right, in one row.
QWidget *fieldRow(QWidget *field, QWidget *button, QWidget *parent = nullptr);

} // namespace settings_widgets

} // namespace vesparo
