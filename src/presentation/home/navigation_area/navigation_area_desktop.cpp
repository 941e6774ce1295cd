/*
 * Builds the side rail and keeps its width in step with the UI bloc. The constructor stacks the
 * scrolling entries over a footer with the settings and collapse buttons, then connects refresh()
 * to the bloc. The collapse button does not touch the rail: it adds an event to the same bloc, and
 * the new state comes back through refresh(), which sets the width and passes the flag on to the
 * entries.
 */
#include "presentation/home/navigation_area/navigation_area_desktop.h"

#include "bloc/ui/ui_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/home/navigation_area/expand_collapse_button.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/navigation_area/user_settings_button.h"
#include "utils/my_light_theme.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

NavigationAreaDesktop::NavigationAreaDesktop(AppScope &scope, AppRouter &router, QWidget *homeContext,
                                             QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_homeContext(homeContext)
    , m_column(new QWidget(this))
{
    setObjectName(u"NavigationAreaDesktop"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0); // the border at the right edge
    outer->setSpacing(0);
    outer->addWidget(m_column);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    m_items = new NavigationItems(
        router, scope.userSettingsBloc(), scope.caseListBloc(),
        {.userSettings = {},
         .referral = [this] { NavigationDialogService::showReferralDialog(dialogContext(), m_scope); },
         .support = [this] { NavigationDialogService::showSupportDialog(dialogContext()); },
         .afterTap = {}},
        true, m_column);
    // The stretch gives the list the free height and holds the footer at the bottom.
    column->addWidget(m_items, 1);

    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(8, 8, 8, 0);
    footer->setSpacing(4);
    m_userSettings = new UserSettingsButton(
        scope.uiBloc(), scope.userSettingsBloc(),
        [this] { NavigationDialogService::showSettingsDialog(dialogContext(), m_scope); }, m_column);
    footer->addWidget(m_userSettings);
    m_expandCollapse = new ExpandCollapseButton(scope.uiBloc(), m_column);
    footer->addWidget(m_expandCollapse);
    column->addLayout(footer);

    connect(scope.uiBloc().get(), &BlocBase::stateChanged, this, &NavigationAreaDesktop::refresh);
    // Has to follow the creation of the children, since refresh() uses m_column and m_items.
    refresh();
}

NavigationAreaDesktop::~NavigationAreaDesktop() = default;

// The shell is held by a QPointer, which turns null when the shell is destroyed; the rail itself
// then stands in.
QWidget *NavigationAreaDesktop::dialogContext() { return m_homeContext ? m_homeContext.data() : this; }

void NavigationAreaDesktop::refresh()
{
    const auto *flags = std::get_if<ui::UIUpdatedState>(&m_scope.uiBloc()->state());
    // Nothing until the flags are known, so the rail never jumps from one width to the other.
    m_column->setVisible(flags != nullptr);
    if (!flags) {
        setFixedWidth(0);
        return;
    }
    // Collapsed, the entries get 59 - 1 (border) - 2 * 8 (list margins) = 42 px, exactly an icon
    // with its two insets of 10. Expanded, they get 190 - 17 = 173.
    setFixedWidth(flags->showNavArea ? kExpandedWidth : kCollapsedWidth);
    m_items->setExpanded(flags->showNavArea);
}

void NavigationAreaDesktop::paintEvent(QPaintEvent *)
{
    if (width() == 0)
        return;
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.fillRect(rect(), t.color(t.canvas));
    // This is the pixel column that the outer layout's right margin keeps free, so the children do
    // not cover it.
    p.fillRect(QRect(width() - 1, 0, 1, height()), t.color(t.lightGrey));
}

} // namespace vesparo
