/*
 * Provides a combo box of telephone country codes that paints its own closed state, while the
 * popup list is left to Qt and a styled delegate. The codes come from one constant table,
 * converted once and shared by all instances. A choice by the user goes out as countryCodeChanged,
 * whereas a code set from the program changes the selection silently. Since the painting depends
 * on whether the popup is open, opening and closing it both ask for a repaint.
 */
#include "presentation/login/country_code_section.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The order here is the order in the list, and the first entry is what a new box shows. Entries
// are sorted as text, not as numbers, which is why +27 comes after +269.
constexpr const char16_t *kCodes[] = {
    u"+1",     u"+1-242", u"+1-246", u"+1-264", u"+1-268", u"+1-284", u"+1-340", u"+1-345", u"+1-441",
    u"+1-473", u"+1-649", u"+1-664", u"+1-670", u"+1-671", u"+1-684", u"+1-721", u"+1-758", u"+1-767",
    u"+1-784", u"+1-809", u"+1-829", u"+1-849", u"+1-868", u"+1-869", u"+1-876", u"+20",    u"+211",
    u"+212",   u"+213",   u"+216",   u"+218",   u"+220",   u"+221",   u"+222",   u"+223",   u"+224",
    u"+225",   u"+226",   u"+227",   u"+228",   u"+229",   u"+230",   u"+231",   u"+232",   u"+233",
    u"+234",   u"+235",   u"+236",   u"+237",   u"+238",   u"+239",   u"+240",   u"+241",   u"+242",
    u"+243",   u"+244",   u"+245",   u"+246",   u"+248",   u"+249",   u"+250",   u"+251",   u"+252",
    u"+253",   u"+254",   u"+255",   u"+256",   u"+257",   u"+258",   u"+260",   u"+261",   u"+262",
    u"+263",   u"+264",   u"+265",   u"+266",   u"+267",   u"+268",   u"+269",   u"+27",    u"+290",
    u"+291",   u"+297",   u"+298",   u"+299",   u"+30",    u"+31",    u"+32",    u"+33",    u"+34",
    u"+350",   u"+351",   u"+352",   u"+353",   u"+354",   u"+355",   u"+356",   u"+357",   u"+358",
    u"+359",   u"+36",    u"+370",   u"+371",   u"+372",   u"+373",   u"+374",   u"+375",   u"+376",
    u"+377",   u"+378",   u"+380",   u"+381",   u"+382",   u"+385",   u"+386",   u"+387",   u"+389",
    u"+39",    u"+39-06", u"+40",    u"+41",    u"+420",   u"+421",   u"+423",   u"+43",    u"+44",
    u"+45",    u"+46",    u"+47",    u"+48",    u"+49",    u"+500",   u"+501",   u"+502",   u"+503",
    u"+504",   u"+505",   u"+506",   u"+507",   u"+508",   u"+509",   u"+51",    u"+52",    u"+53",
    u"+54",    u"+55",    u"+56",    u"+57",    u"+58",    u"+590",   u"+591",   u"+592",   u"+593",
    u"+594",   u"+595",   u"+596",   u"+597",   u"+598",   u"+599",   u"+60",    u"+61",    u"+62",
    u"+63",    u"+64",    u"+65",    u"+66",    u"+670",   u"+672",   u"+673",   u"+674",   u"+675",
    u"+676",   u"+677",   u"+678",   u"+679",   u"+680",   u"+681",   u"+682",   u"+683",   u"+685",
    u"+686",   u"+687",   u"+688",   u"+689",   u"+690",   u"+691",   u"+692",   u"+7",     u"+81",
    u"+82",    u"+84",    u"+850",   u"+852",   u"+853",   u"+855",   u"+856",   u"+86",    u"+870",
    u"+880",   u"+886",   u"+90",    u"+91",    u"+92",    u"+93",    u"+94",    u"+95",    u"+960",
    u"+961",   u"+962",   u"+963",   u"+964",   u"+965",   u"+966",   u"+967",   u"+968",   u"+970",
    u"+971",   u"+972",   u"+973",   u"+974",   u"+975",   u"+976",   u"+977",   u"+98",    u"+992",
    u"+993",   u"+994",   u"+995",   u"+996",   u"+998",
};

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList &CountryCodeSection::countryCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        list.reserve(std::size(kCodes));
        for (const char16_t *code : kCodes)
            list << QString::fromUtf16(code);
        return list;
    }();
    return codes;
}

CountryCodeSection::CountryCodeSection(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(u"CountryCodeSection"_s);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(u"Country code"_s);
    // The styled delegate honours the items' alignment and the theme's item rules.
    setItemDelegate(new QStyledItemDelegate(this));
    setMaxVisibleItems(10);
    addItems(countryCodes());
    // Alignment is stored per item, so this has to run after the items are added.
    for (int i = 0; i < count(); ++i)
        setItemData(i, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    // textActivated fires only when the user picks an entry, not on setCurrentIndex, so
    // setSelectedCountryCode can't trigger countryCodeChanged.
    connect(this, &QComboBox::textActivated, this, [this](const QString &code) {
        if (!code.isEmpty())
            Q_EMIT countryCodeChanged(code);
    });
}

CountryCodeSection::~CountryCodeSection() = default;

// A code that isn't in the list leaves the current choice as it was. The match is on the full
// text, so "+1" never selects "+1-242".
void CountryCodeSection::setSelectedCountryCode(const QString &code)
{
    if (const int index = findText(code, Qt::MatchExactly); index >= 0)
        setCurrentIndex(index);
}

// The repaint comes after the base call, when the popup's visibility, which paintEvent reads, has
// already changed; hidePopup does the same.
void CountryCodeSection::showPopup()
{
    QComboBox::showPopup();
    update();
}

void CountryCodeSection::hidePopup()
{
    QComboBox::hidePopup();
    update();
}

void CountryCodeSection::paintEvent(QPaintEvent *)
{
    // Drawn here rather than by the style, so that it matches the outlined text fields beside it.
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An open popup counts as active by itself, because the box may lose the focus to it and would
    // otherwise drop its highlight.
    const bool active = hasFocus() || (view() && view()->isVisible());
    const QColor border = !isEnabled() ? t.color(t.disabledGrey)
                          : active     ? t.color(t.primary)
                                       : t.color(t.disabledGrey);
    p.setPen(QPen(border, active ? 2 : 1));
    p.setBrush(Qt::white);
    // Half the pen's width, 1 for the 2 pixel pen and 0.5 for the 1 pixel pen. A stroke is centred
    // on its path, so without the inset its outer half would be cut off at the widget's edge.
    const qreal inset = active ? 1 : 0.5;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);

    constexpr int kArrow = 22;
    // Keeps 4 pixels free on the right and centres the arrow vertically: in a box 40 pixels high
    // it would start at 9.
    const QRect arrow(width() - kArrow - 4, (height() - kArrow) / 2, kArrow, kArrow);
    paintMaterialIcon(p, arrow, u"arrow_drop_down", t.color(isEnabled() ? t.secondaryText : t.disabledGrey));
    p.setFont(font());
    p.setPen(isEnabled() ? t.color(t.text) : t.color(t.disabledGrey));
    // The chosen code is centred in the space left of the arrow, unlike the list entries, which
    // are aligned right.
    p.drawText(QRect(6, 0, arrow.left() - 4, height()), Qt::AlignCenter, currentText());
}

} // namespace vesparo
