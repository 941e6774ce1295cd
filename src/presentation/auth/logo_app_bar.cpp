/*
 * Paints a fixed-height bar whose icon and wordmark form one centred group. logoRect() measures
 * that group and paintEvent() fills it, both with the same font, gap and icon size, so a change to
 * one must be made in the other.
 */
#include "presentation/auth/logo_app_bar.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QString kWordmark = u"Vesparo"_s;
constexpr int kGap = 8;

QFont wordmarkFont()
{
    QFont f = textFont(text_styles::kBrand);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

} // namespace

LogoAppBar::LogoAppBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"LogoAppBar"_s);
    setProperty("variant", u"appBar"_s);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(kWordmark);
}

LogoAppBar::~LogoAppBar() = default;

QRect LogoAppBar::logoRect() const
{
    // The icon is a square of kLogoHeight. With text 68 wide the group is 24 + 8 + 68 = 100, so a
    // bar 400 wide puts it at x 150, y 16.
    const int width = kLogoHeight + kGap + QFontMetrics(wordmarkFont()).horizontalAdvance(kWordmark);
    return {(this->width() - width) / 2, (height() - kLogoHeight) / 2, width, kLogoHeight};
}

void LogoAppBar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect logo = logoRect();
    paintMaterialIcon(p, QRectF(logo.left(), logo.top(), kLogoHeight, kLogoHeight), u"balance", Qt::white);
    p.setFont(wordmarkFont());
    p.setPen(Qt::white);
    p.drawText(logo.adjusted(kLogoHeight + kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kWordmark);
}

} // namespace vesparo
