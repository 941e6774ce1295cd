/*
 * Draws one clickable action, either as an icon above a wrapped label or as a centred icon alone.
 * Whether an action was given at construction decides the colour, the cursor, the focus and
 * whether a click is connected at all. `sizeHint` and `paintEvent` share the same vertical
 * offsets, so a change to one must be made in the other.
 */
#include "presentation/home/content_area/documents/control_button.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kIcon = 24;
} // namespace

ControlButton::ControlButton(QString label, QString iconName, std::function<void()> onPressed, bool showLabel,
                             QWidget *parent)
    : QAbstractButton(parent)
    , m_label(std::move(label))
    , m_iconName(std::move(iconName))
    , m_onPressed(std::move(onPressed))
    , m_showLabel(showLabel)
{
    setObjectName(u"ControlButton"_s);
    setText(m_label);
    setAccessibleName(m_label);
    // The label is not painted in this mode, so the tooltip is where a pointer user can read it.
    if (!m_showLabel)
        setToolTip(m_label);
    if (m_onPressed) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_onPressed)
                m_onPressed();
        });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
}

ControlButton::~ControlButton() = default;

QSize ControlButton::sizeHint() const
{
    if (!m_showLabel)
        return {kIcon + 16, kIcon + 20};
    const QFontMetrics metrics(textFont(text_styles::kBodyBold));
    // Measured in bold, the font used on hover, so that the height already fits when the pointer
    // enters. The 72 is the width of 80 less the 4 on each side that `paintEvent` leaves.
    const int lines =
        metrics.boundingRect(QRect(0, 0, 72, 200), Qt::TextWordWrap | Qt::AlignHCenter, m_label).height();
    // With a label 17 high this gives 10 + 24 + 6 + 17 + 10 = 67.
    return {80, 10 + kIcon + 6 + lines + 10};
}

void ControlButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ControlButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ControlButton::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_onPressed ? t.color(t.primary) : t.color(kThemeColours.mutedIcon);
    // The lone icon is centred both ways and ends the painting here, so hovering changes nothing
    // in this mode.
    if (!m_showLabel) {
        paintMaterialIcon(p, QRectF((width() - kIcon) / 2.0, (height() - kIcon) / 2.0, kIcon, kIcon),
                          m_iconName, color);
        return;
    }
    if (m_hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.color(t.lightGrey));
        p.drawRoundedRect(rect().adjusted(2, 0, -2, 0), 6, 6);
    }
    paintMaterialIcon(p, QRectF((width() - kIcon) / 2.0, 10, kIcon, kIcon), m_iconName, color);
    p.setFont(textFont(m_hovered ? text_styles::kBodyBold : text_styles::kBody));
    p.setPen(color);
    p.drawText(QRect(4, 10 + kIcon + 6, width() - 8, height() - (10 + kIcon + 6)),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_label);
}

} // namespace vesparo
