/*
 * Builds a row of an address label and a small close button, and paints the rounded tint behind
 * them itself. A click on the button only emits removeRequested with the stored address. The chip
 * neither hides nor deletes itself, so whoever listens has to do that.
 */
#include "presentation/components/email_chip.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Half the fixed height of 32, so both ends of the pill are full half circles.
constexpr int kRadius = 16;
}

EmailChip::EmailChip(const QString &email, QWidget *parent)
    : QFrame(parent)
    , m_email(email)
{
    setObjectName(u"EmailChip"_s);
    const auto &t = kMyLightTheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 6, 4);
    row->setSpacing(4);
    auto *label = new QLabel(email, this);
    // Plain text stops an address containing markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(text_styles::kBody));
    setForeground(label, t.color(t.primary));
    row->addWidget(label);
    m_close = new QToolButton(this);
    m_close->setIcon(icon(u"close", t.color(t.primary)));
    m_close->setIconSize(QSize(16, 16));
    m_close->setFixedSize(22, 22);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(u"Remove"_s);
    // Clicking the mark leaves the keyboard focus where it was.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setProperty("variant", u"chipClose"_s);
    row->addWidget(m_close);
    setFixedHeight(32);
    connect(m_close, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_email); });
}

EmailChip::~EmailChip() = default;

void EmailChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = kMyLightTheme.color(kMyLightTheme.primary);
    tint.setAlphaF(0.1f);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

} // namespace vesparo
