/*
 * Turns the theme's text styles and colours into Qt fonts, widget settings and style-sheet values.
 */
#include "utils/theme_styles.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

QFont textFont(const TextStyle &style)
{
    QFont f(u"Roboto"_s);
    f.setPixelSize(style.pixelSize);
    f.setWeight(style.weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void applyTextStyle(QWidget *widget, const TextStyle &style)
{
    widget->setFont(textFont(style));
    // A null role leaves the widget's palette alone.
    if (style.colour)
        setForeground(widget, kMyLightTheme.color(kMyLightTheme.*style.colour));
}

QString cssColour(QRgb rgb)
{
    const QColor c = QColor::fromRgba(rgb);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    // Alpha stays on the 0 to 255 scale: the scrim 0x8A000000 gives "rgba(0, 0, 0, 138)".
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace vesparo
