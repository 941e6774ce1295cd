#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace vesparo {

// How an icon button looks and what it says. The defaults are the common case: a flat button with a
// 22 px icon in the theme's primary colour and a pointing-hand cursor.
struct IconButtonLook {
    QString icon = {}; // Material name; empty leaves the icon to the caller
    QColor color = {}; // the icon's colour; invalid means the theme's primary
    int iconSize = 22; // 0 keeps the style's size
    QString tooltip = {};
    QString objectName = {};
    QString accessibleName = {};
    QSize fixedSize = {};  // empty keeps the style's size
    bool autoRaise = true; // tool buttons only
    bool pointingHand = true;
    bool takesFocus = true;
};

// The one maker of the small icon buttons found in headers, bars and rows.
QToolButton *makeIconButton(const IconButtonLook &look, QWidget *parent = nullptr);
// A push button with an icon before its text.
QPushButton *makeIconTextButton(const QString &text, const IconButtonLook &look, QWidget *parent = nullptr);

} // namespace vesparo
