#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPalette;
class QWidget;

namespace vesparo {

// The application's one theme: colours, type and the style sheet, all from here. Widgets read colours
// from `kMyLightTheme` and pick a look through the dynamic property "variant" (see styleSheet()).
struct AppTheme final {
    QRgb primary;       // app bar, titles, enabled action buttons, loading indicators, chips, active icons
    QRgb disabledGrey;  // disabled buttons and icons, thin borders
    QRgb secondaryText; // secondary texts, default icon colour
    QRgb lightGrey;     // chip background, dividers, information boxes
    QRgb canvas;
    QRgb text;        // body text
    QRgb strongText;  // titles that read "black"
    QRgb error;       // warnings, red snack bars
    QRgb surfaceTint; // hover and selection wash
    QRgb scrim;       // the barrier under dialogs, sheets and the drawer
    QRgb snackBar;

    QColor color(QRgb rgb) const { return QColor::fromRgba(rgb); }

    QPalette palette() const;
    QString styleSheet() const;

    // Roboto at the body size; the named text styles below are derived from it.
    QFont font() const;
    QFont dialogTitle() const; // 24
    QFont titleLarge() const;  // 22, page titles
    QFont titleMedium() const; // sheet titles
    QFont bodyMedium() const;
    QFont labelLarge() const; // buttons

    // Loads the embedded fonts and sets palette, font and style sheet on the application. The window
    // and the widget tests call it; it is cheap after the first call.
    void apply() const;
};

inline constexpr AppTheme kMyLightTheme{
    .primary = 0xFF183F73,
    .disabledGrey = 0xFFD0D5DD,
    .secondaryText = 0xFF667085,
    .lightGrey = 0xFFEAECF0,
    .canvas = 0xFFFFFFFF,
    .text = 0xFF101828,
    .strongText = 0xFF000000,
    .error = 0xFFD92D20,
    .surfaceTint = 0xFFF2F4F7,
    .scrim = 0x8A000000,
    .snackBar = 0xFF1D2939,
};

// Sets the text colour of a label-like widget (its palette's window text and text).
void setForeground(QWidget *widget, const QColor &color);

// Registers Roboto and the Material icon font from the embedded resources, once. Returns whether both
// families are available.
bool loadAppFonts();

} // namespace vesparo
