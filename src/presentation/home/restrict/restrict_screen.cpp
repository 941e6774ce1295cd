/*
 * Lays out a fixed, centred column of icon, three lines of text and a button. The screen decides
 * nothing itself: a click on the button is passed on as a signal, and whoever built the screen
 * acts on it.
 */
#include "presentation/home/restrict/restrict_screen.h"

#include "presentation/components/icon_view.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QLabel *line(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps QLabel from guessing the format and reading markup in the string.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    setForeground(label, color);
    return label;
}
} // namespace

RestrictScreen::RestrictScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"RestrictScreen"_s);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the column in
    // the vertical middle.
    column->addStretch(1);
    column->addWidget(new IconView(u"block"_s, 80, t.color(t.error), this), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(
        line(u"Access Restricted"_s, textFont(text_styles::kPageTitleBold), t.color(t.strongText), this));
    column->addWidget(line(u"You are a restricted user"_s, t.bodyMedium(), t.color(t.text), this));
    column->addWidget(line(u"You currently do not have permission to access any modules."_s, t.bodyMedium(),
                           t.color(t.secondaryText), this));
    column->addSpacing(12);
    m_contactSupport = new QPushButton(icon(u"support", Qt::white), u"Contact Support"_s, this);
    m_contactSupport->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_contactSupport, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Signal to signal: the click is re-emitted without a slot in between.
    connect(m_contactSupport, &QPushButton::clicked, this, &RestrictScreen::contactSupportRequested);
}

RestrictScreen::~RestrictScreen() = default;

} // namespace vesparo
