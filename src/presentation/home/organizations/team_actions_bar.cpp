/*
 * Lays out a title, a count badge and a button in one row, with a stretch that pushes the button
 * to the right end. The bar keeps no state beyond its widgets: the owner sets the number through
 * setCount and the button through setButton, and learns of a click from createRequested. The badge
 * reads 0 until the first count arrives.
 */
#include "presentation/home/organizations/team_actions_bar.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

TeamActionsBar::TeamActionsBar(TeamKind kind, bool narrow, QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(teamTexts(kind).title, this))
    , m_badge(new QLabel(u"0"_s, this))
    , m_new(new QPushButton(icon(u"add", Qt::white), narrow ? u"New"_s : teamTexts(kind).newButton, this))
{
    setObjectName(u"TeamActionsBar"_s);
    const auto &t = kMyLightTheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(narrow ? 12 : 24, narrow ? 8 : 16, narrow ? 12 : 24, narrow ? 4 : 8);
    row->setSpacing(10);
    m_title->setFont(textFont(narrow ? text_styles::kTitleSemiBold : text_styles::kPageTitleSemiBold));
    setForeground(m_title, t.color(t.strongText));
    row->addWidget(m_title);

    m_badge->setObjectName(u"TeamCountBadge"_s);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumWidth(24);
    // Half of this height is the 11 pixel radius in the style sheet below, which makes the ends
    // round. The minimum width of 24 keeps a single digit close to a circle, and longer numbers
    // widen the badge.
    m_badge->setFixedHeight(22);
    m_badge->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 11px; padding: 0 7px; "
        u"font-weight: 600; }"_s.arg(t.color(t.lightGrey).name(), t.color(t.primary).name()));
    row->addWidget(m_badge);
    row->addStretch(1);

    // The button's place keeps its height whether or not the button shows.
    auto *slot = new QWidget(this);
    // The fixed 44 pixels exceed both button heights, 36 and 40, so neither the layout width nor
    // hiding the button changes the height of the row.
    slot->setFixedHeight(kButtonHeight);
    auto *slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_new->setObjectName(u"NewTeamButton"_s);
    m_new->setFixedHeight(narrow ? 36 : 40);
    m_new->setIconSize(QSize(18, 18));
    m_new->setCursor(Qt::PointingHandCursor);
    slotLayout->addWidget(m_new);
    row->addWidget(slot);
    connect(m_new, &QPushButton::clicked, this, &TeamActionsBar::createRequested);
}

TeamActionsBar::~TeamActionsBar() = default;

void TeamActionsBar::setCount(int count) { m_badge->setText(QString::number(count)); }

// The two flags are independent: a hidden button still takes its enabled state, which counts once
// it is shown again.
void TeamActionsBar::setButton(bool shown, bool enabled)
{
    m_new->setVisible(shown);
    m_new->setEnabled(enabled);
}

} // namespace vesparo
