/*
 * Lays out a centred placeholder of icon, title and text, either as a plain widget or as a view
 * with a button that asks for the first team. Both forms share fillPlaceholder and differ in what
 * they add below the text. The view creates nothing itself: a click on its button leaves as
 * createRequested.
 */
#include "presentation/home/organizations/empty_teams_view.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Adds the stretch above the content but not the one below, so that a caller can still put
// something under the text. The caller has to close the column with a stretch of equal weight, or
// the content sinks to the bottom instead of standing in the middle.
void fillPlaceholder(QVBoxLayout *column, const QString &iconName, const QString &title, const QString &text,
                     bool narrow, QWidget *parent)
{
    const auto &t = kMyLightTheme;
    column->addStretch(1);
    auto *glyph = new QLabel(parent);
    const int size = narrow ? 64 : 96;
    glyph->setPixmap(icon(iconName, t.color(t.disabledGrey)).pixmap(size, size));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto *heading = new QLabel(title, parent);
    heading->setObjectName(u"PlaceholderTitle"_s);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(textFont(narrow ? text_styles::kTitleSemiBold : text_styles::kHeadlineSemiBold));
    setForeground(heading, t.color(t.strongText));
    column->addWidget(heading);
    auto *line = new QLabel(text, parent);
    line->setObjectName(u"PlaceholderText"_s);
    line->setAlignment(Qt::AlignCenter);
    line->setProperty("variant", u"secondary"_s);
    column->addWidget(line);
}

} // namespace

QWidget *makeTeamPlaceholder(const QString &iconName, const QString &title, const QString &text, bool narrow,
                             QWidget *parent)
{
    // The layout and the labels belong to this widget, so they go with it; with a null parent the
    // caller has to take ownership of the result.
    auto *view = new QWidget(parent);
    auto *column = new QVBoxLayout(view);
    column->setSpacing(10);
    fillPlaceholder(column, iconName, title, text, narrow, view);
    column->addStretch(1);
    return view;
}

EmptyTeamsView::EmptyTeamsView(TeamKind kind, bool narrow, QWidget *parent)
    : QWidget(parent)
    , m_create(new QPushButton(icon(u"add", Qt::white), teamTexts(kind).emptyButton, this))
{
    setObjectName(u"EmptyTeamsView"_s);
    const auto &texts = teamTexts(kind);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    fillPlaceholder(column, texts.iconName, texts.emptyTitle, texts.emptyText, narrow, this);
    m_create->setObjectName(u"CreateFirstTeamButton"_s);
    m_create->setFixedHeight(40);
    m_create->setIconSize(QSize(18, 18));
    m_create->setCursor(Qt::PointingHandCursor);
    column->addSpacing(8);
    column->addWidget(m_create, 0, Qt::AlignHCenter);
    // Balances the stretch that fillPlaceholder put on top, so the button is centred together with
    // the text.
    column->addStretch(1);
    connect(m_create, &QPushButton::clicked, this, &EmptyTeamsView::createRequested);
}

EmptyTeamsView::~EmptyTeamsView() = default;

} // namespace vesparo
