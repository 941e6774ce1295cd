/*
 * Gives the application its look in one call: `AppTheme::apply` loads the Roboto faces, then sets
 * a proxy style, palette, default font, style sheet and wheel filter on the running QApplication.
 * Colours reach widgets by two routes, the palette for what Qt paints itself and the style sheet
 * for rules keyed on dynamic properties such as `variant`, and both are built from the same theme
 * fields so that they agree. The font helpers and `setForeground` serve single widgets that need
 * something other than the defaults. Two function-local statics make font loading and the set-up
 * happen once per process, so a QApplication has to exist before the first call.
 */
#include "utils/my_light_theme.h"

#include "utils/button_names.h"
#include "utils/focus_ring.h"
#include "utils/material_icons.h"
#include "utils/resource_bytes.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QPalette>
#include <QProxyStyle>
#include <QWheelEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QString css(QRgb rgb) { return cssColour(rgb); }

// Replaces the alpha that `rgb` carries instead of multiplying it: 0xFF000000 with 60 gives black
// at 60/255, about 24% opaque.
QColor withAlpha(QRgb rgb, int alpha)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlpha(alpha);
    return c;
}

// The result goes back through `rgba()`, because `css` takes a packed value and `rgb()` would set
// the alpha to opaque again.
QString cssWithAlpha(QRgb rgb, int alpha) { return css(withAlpha(rgb, alpha).rgba()); }

// The platform style with the search fields' clear button drawn from the icon font: the style's own icon
// is a set of pictures decoded from files the first time a field asks for it, while a page is built.
class AppStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // The parameter `icon` hides the function of the same name, so the call below has to be
        // qualified. It passes no colour and so gets the theme's secondary text colour.
        if (icon == SP_LineEditClearButton)
            return vesparo::icon(u"cancel");
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// The wheel over a closed choice box scrolls the page under the pointer: a box changes only when the user
// picks an entry (a click, or keys while it has the focus). Qt's box steps through its entries instead, so
// that a page scrolled at rest stopped scrolling and changed whichever box came under the pointer. The
// style's "no wheel" hint is not enough: the box then swallows the wheel (and a wheel sent to a widget
// goes to no parent), so the box's wheel is handed up its parents here, as Qt hands an unused one.
class ChoiceWheelToPage final : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it is called for events of every kind and for objects of
    // every kind: the cheap type test comes first and the cast second. An open box's list is a
    // widget of its own and not a QComboBox, so its wheel passes through here untouched and
    // scrolls the entries.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *box = qobject_cast<QComboBox *>(watched);
        if (!box)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Starts at the parent, since the box itself must not get the event. A box without a
        // parent skips the loop, and its wheel is still taken below.
        for (QWidget *parent = box->parentWidget(); parent; parent = parent->parentWidget()) {
            // Each parent needs an event of its own, because the local position is relative to the
            // receiver and is fixed when the event is built. The global position, deltas, phase
            // and device are copied unchanged, so a touchpad gesture keeps its begin, update and
            // end phases.
            QWheelEvent passed(parent->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
            // The constructor has no argument for the timestamp, so it is copied separately.
            passed.setTimestamp(wheel->timestamp());
            QCoreApplication::sendEvent(parent, &passed);
            // A new event starts out accepted and QWidget's default wheel handler ignores it, so a
            // plain container lets the loop go on while a page that scrolled ends it. The test
            // comes after sending, so the window itself still gets its turn before the walk stops
            // there; going further would scroll a window behind a dialog.
            if (passed.isAccepted() || parent->isWindow() || parent->testAttribute(Qt::WA_NoMousePropagation))
                break;
        }
        // Taken here, whether a page scrolled or not: the box never sees it.
        event->accept();
        return true;
    }
};

// The size is in pixels, not points, so that text keeps its proportion to the pixel heights and
// paddings in the style sheet whatever the screen's font DPI.
QFont roboto(int pixelSize, QFont::Weight weight)
{
    QFont f(u"Roboto"_s);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace

// The work is done by the initialiser of a static, so it runs on the first call only; later calls
// return that first result, and a failed load is not tried again.
bool loadAppFonts()
{
    static const bool loaded = [] {
        // A system that has the four faces already serves them: the embedded copies would be read a second
        // time at start-up (each face's character set computed again) and kept in memory beside them.
        const QStringList styles = QFontDatabase::styles(u"Roboto"_s);
        // The four faces count as one set: a system with only Regular and Bold still gets all four
        // embedded files, so that Medium and Italic need not be synthesised from another face.
        if (styles.contains(u"Regular"_s) && styles.contains(u"Medium"_s) && styles.contains(u"Bold"_s) &&
            styles.contains(u"Italic"_s))
            return true;
        bool ok = true;
        for (const auto *file : {u":/fonts/Roboto-Regular.ttf", u":/fonts/Roboto-Medium.ttf",
                                 u":/fonts/Roboto-Bold.ttf", u":/fonts/Roboto-Italic.ttf"}) {
            // A negative id means that Qt could not use the data. The loop goes on after a
            // failure, so one bad file costs one face, but the function then returns false even
            // though the others were loaded.
            if (QFontDatabase::addApplicationFontFromData(resourceBytes(QString::fromUtf16(file))) < 0) {
                qWarning().noquote() << "Could not load the embedded font" << QString::fromUtf16(file);
                ok = false;
            }
        }
        return ok;
    }();
    return loaded;
}

// Sets both roles because labels draw with WindowText and text fields with Text. Without a colour
// group, `setColor` covers the disabled state as well, so the widget does not turn grey through
// these roles when disabled. The other roles keep their values, as the widget's own palette is
// copied first.
void setForeground(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

// The application's default font, set by `apply`. `bodyMedium` has the same size and weight but is
// defined separately, so a change here does not reach it.
QFont AppTheme::font() const { return roboto(14, QFont::Normal); }
QFont AppTheme::dialogTitle() const { return roboto(24, QFont::Normal); }
QFont AppTheme::titleLarge() const { return roboto(22, QFont::Normal); }
QFont AppTheme::titleMedium() const { return roboto(16, QFont::Medium); }
QFont AppTheme::bodyMedium() const { return roboto(14, QFont::Normal); }
QFont AppTheme::labelLarge() const { return roboto(14, QFont::Medium); }

// Active and Inactive get the same colours, so nothing shifts when a window loses the focus. The
// disabled group is set apart, and only for the roles that should differ or must hold the same
// background.
QPalette AppTheme::palette() const
{
    QPalette p;
    const QColor textColor = color(text);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, color(canvas));
        p.setColor(group, QPalette::WindowText, textColor);
        p.setColor(group, QPalette::Base, color(canvas));
        p.setColor(group, QPalette::AlternateBase, color(surfaceTint));
        p.setColor(group, QPalette::Text, textColor);
        p.setColor(group, QPalette::Button, color(canvas));
        p.setColor(group, QPalette::ButtonText, color(primary));
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, color(primary));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, color(primary));
        p.setColor(group, QPalette::LinkVisited, color(primary));
        p.setColor(group, QPalette::PlaceholderText, color(secondaryText));
        // Kept in step with the `QToolTip` rule of the style sheet, which also puts white text on
        // the snack bar colour.
        p.setColor(group, QPalette::ToolTipBase, color(snackBar));
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Mid, color(disabledGrey));
        p.setColor(group, QPalette::Midlight, color(lightGrey));
        p.setColor(group, QPalette::Light, Qt::white);
        p.setColor(group, QPalette::Dark, color(secondaryText));
        p.setColor(group, QPalette::Shadow, withAlpha(0xFF000000, 60));
    }
    // Disabled widgets keep the normal background; only their text and selection turn grey.
    p.setColor(QPalette::Disabled, QPalette::Window, color(canvas));
    p.setColor(QPalette::Disabled, QPalette::Base, color(canvas));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, color(disabledGrey));
    p.setColor(QPalette::Disabled, QPalette::Highlight, color(disabledGrey));
    return p;
}

// The literal is a template whose %NAME% marks are replaced at the end. A mark includes its
// closing percent sign, so %PRIMARY% does not match inside %PRIMARY_HOVER%; a new mark needs its
// own `replace`. Among equally specific rules the later one wins, so a checked chip stays primary
// under the pointer because `:checked` follows `:hover`. Qt's heights leave out the border, so a
// large outlined button is 48 + 1 + 1 = 50, as high as the others. A property changed after a
// widget was polished shows only once it is polished again.
QString AppTheme::styleSheet() const
{
    // Buttons: raised (default), "text" and "outlined", all with corners of 4; 50 high with "large"
    // set. Icon buttons are tool buttons. Frames pick their look through "variant". The keyboard focus
    // of controls is drawn around them by `FocusRing`, not by the style's dotted frame inside them.
    return uR"(
QPushButton {
    background: %PRIMARY%; color: white; border: none; border-radius: 4px;
    padding: 0 16px; min-height: 36px; font-weight: 500;
}
QPushButton:hover { background: %PRIMARY_HOVER%; }
QPushButton:pressed { background: %PRIMARY_PRESSED%; }
QPushButton:disabled { background: %DISABLED%; color: white; }
QPushButton:focus, QToolButton:focus, QCheckBox:focus, QRadioButton:focus { outline: none; }
QPushButton[variant="text"] {
    background: transparent; color: %PRIMARY%; padding: 0 12px; min-width: 48px;
}
QPushButton[variant="text"]:hover { background: %PRIMARY_WASH%; }
QPushButton[variant="text"]:pressed { background: %PRIMARY_WASH_STRONG%; }
QPushButton[variant="text"]:disabled { background: transparent; color: %DISABLED%; }
QPushButton[variant="outlined"] {
    background: white; color: %PRIMARY%; border: 1px solid %PRIMARY%;
}
QPushButton[variant="outlined"]:hover { background: %PRIMARY_WASH%; }
QPushButton[variant="outlined"]:disabled { color: %DISABLED%; border-color: %DISABLED%; }
QPushButton[large="true"] { min-height: 50px; max-height: 50px; font-size: 16px; }
QPushButton[large="true"][variant="outlined"] { min-height: 48px; max-height: 48px; }
QToolButton { background: transparent; border: none; border-radius: 4px; padding: 4px; }
QToolButton:hover { background: %PRIMARY_WASH%; }
QToolButton:pressed { background: %PRIMARY_WASH_STRONG%; }
QToolButton[variant="chipClose"] { border-radius: 11px; padding: 0; }
QLineEdit, QPlainTextEdit, QTextEdit {
    background: white; color: %TEXT%; border: 1px solid %DISABLED%; border-radius: 4px;
    padding: 8px 10px; selection-background-color: %PRIMARY%; selection-color: white;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: %PRIMARY%; }
QLineEdit:disabled { color: %SECONDARY%; background: %SURFACE%; }
QLineEdit[variant="bare"], QLineEdit[variant="bare"]:focus, QLineEdit[variant="bare"]:disabled {
    border: none; background: transparent; padding: 0 2px;
}
QLineEdit[error="true"], QLineEdit[error="true"]:focus { border-color: %ERROR%; }
QComboBox { combobox-popup: 0; }
QComboBox QAbstractItemView::item { min-height: 36px; padding: 0 12px; color: %TEXT%; }
QComboBox QAbstractItemView::item:selected { background: %SURFACE%; color: %PRIMARY%; }
QToolTip {
    background: %SNACK%; color: white; border: none; border-radius: 4px; padding: 6px 8px;
}
QScrollArea { background: transparent; border: none; }
QListView[variant="clear"] { background: transparent; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: %DISABLED%; border-radius: 2px; min-height: 24px; }
QScrollBar::handle:vertical:hover { background: %SECONDARY%; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 2px; }
QScrollBar::handle:horizontal { background: %DISABLED%; border-radius: 2px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QFrame[variant="dialog"] { background: white; border-radius: 8px; }
QFrame[variant="sheet"] { background: white; border: none; }
QFrame[variant="drawer"] { background: white; }
QFrame[variant="menu"] { background: white; border-radius: 4px; }
QFrame[variant="infoBox"] {
    background: %LIGHT%; border: 1px solid %DISABLED%; border-radius: 8px;
}
QFrame[variant="listBox"] { background: white; border: 1px solid %DISABLED%; border-radius: 8px; }
QFrame[variant="divider"] { background: %LIGHT%; border: none; min-height: 1px; max-height: 1px; }
QFrame[variant="emailBox"] { background: white; border: 1px solid %DISABLED%; border-radius: 4px; }
QFrame[variant="snackBar"] { background: %SNACK%; border-radius: 4px; }
QFrame[variant="snackBar"][error="true"] { background: %ERROR%; }
QFrame[variant="snackBar"][warning="true"] { background: %WARNING_STRONG%; }
QLabel[variant="snackBarText"] { color: white; }
QFrame[variant="hint"] { background: %SNACK%; border-radius: 4px; }
QLabel[variant="secondary"] { color: %SECONDARY%; }
QFrame[variant="appBar"] { background: %PRIMARY%; }
QLabel[variant="appBarTitle"] { color: white; font-size: 24px; }
QFrame[variant="appBar"] QToolButton { color: white; }
QPushButton[variant="chip"] {
    background: %LIGHT%; color: %TEXT%; border: none; border-radius: 16px; padding: 0 12px;
    min-height: 32px; font-weight: 400;
}
QPushButton[variant="chip"]:hover { background: %DISABLED%; }
QPushButton[variant="chip"]:checked { background: %PRIMARY%; color: white; }
QComboBox QAbstractItemView { background: white; border: 1px solid %DISABLED%; }
QComboBox[variant="field"] {
    background: white; color: %TEXT%; border: 1px solid %DISABLED%; border-radius: 4px;
    padding: 0 30px 0 10px;
}
QComboBox[variant="field"]:focus { border-color: %PRIMARY%; }
QComboBox[variant="field"]:disabled { color: %SECONDARY%; background: %SURFACE%; }
QComboBox[variant="field"]::drop-down { border: none; width: 30px; }
QComboBox[variant="field"]::down-arrow { image: none; width: 0; height: 0; }
QTabBar[variant="caseTabs"]::tab {
    background: transparent; color: %SECONDARY%; border: none; border-bottom: 2px solid transparent;
    padding: 12px 20px 10px 20px; font-weight: 500; min-width: 72px;
}
QTabBar[variant="caseTabs"]::tab:hover { background: %PRIMARY_WASH%; }
QTabBar[variant="caseTabs"]::tab:selected { color: %PRIMARY%; border-bottom-color: %PRIMARY%; }
QMenu { background: white; border: 1px solid %LIGHT%; border-radius: 4px; padding: 8px 0; }
QMenu::item { padding: 8px 16px; color: %TEXT%; }
QMenu::item:selected { background: %SURFACE%; }
)"_s.replace(u"%PRIMARY_HOVER%"_s, css(QColor::fromRgba(primary).lighter(125).rgba()))
        .replace(u"%PRIMARY_PRESSED%"_s, css(QColor::fromRgba(primary).darker(120).rgba()))
        .replace(u"%PRIMARY_WASH_STRONG%"_s, cssWithAlpha(primary, 41))
        .replace(u"%PRIMARY_WASH%"_s, cssWithAlpha(primary, 20))
        .replace(u"%PRIMARY%"_s, css(primary))
        .replace(u"%DISABLED%"_s, css(disabledGrey))
        .replace(u"%SECONDARY%"_s, css(secondaryText))
        .replace(u"%LIGHT%"_s, css(lightGrey))
        .replace(u"%SURFACE%"_s, css(surfaceTint))
        .replace(u"%TEXT%"_s, css(text))
        .replace(u"%ERROR%"_s, css(error))
        .replace(u"%SNACK%"_s, css(snackBar))
        .replace(u"%WARNING_STRONG%"_s, css(kThemeColours.warningStrong));
}

// Later calls do nothing, even on another theme object. The fonts come first, so that the faces
// are there before widgets measure text with them.
void AppTheme::apply() const
{
    loadAppFonts();
    // Widget styles need a QApplication; under a plain QGuiApplication the cast gives null and
    // only the fonts have been loaded.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    static bool applied = false;
    if (applied)
        return;
    // Set only once the application is known to exist, so a call that returned above does not
    // block a later one.
    applied = true;
    // The style goes in before the palette, since Qt may reset the palette when the style changes.
    // QApplication takes ownership of the style.
    QApplication::setStyle(new AppStyle);
    QApplication::setPalette(palette());
    QApplication::setFont(font());
    app->setStyleSheet(styleSheet());
    // Filtering at the application covers boxes created later without registering each one. The
    // application is the filter's parent and deletes it.
    app->installEventFilter(new ChoiceWheelToPage(app));
    FocusRing::install();
    ButtonNames::install();
}

} // namespace vesparo
