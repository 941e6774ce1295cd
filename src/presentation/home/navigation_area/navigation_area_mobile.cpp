/*
 * Builds the drawer: a coloured header fed by the user settings bloc, the shared entry list, and a
 * log-out button at the foot. A tap on an entry runs that entry's action first and close()
 * afterwards, which pops the overlay route the drawer sits in. Dialogs are opened over the home
 * shell rather than the drawer, so they are not tied to a widget that is about to go.
 */
#include "presentation/home/navigation_area/navigation_area_mobile.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/navigation_area/user_avatar.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

NavigationAreaMobile::NavigationAreaMobile(AppScope &scope, AppRouter &router, QWidget *homeContext,
                                           QWidget *parent)
    : QFrame(parent)
    , m_scope(scope)
    , m_homeContext(homeContext)
{
    const auto &t = kMyLightTheme;
    setObjectName(u"NavigationAreaMobile"_s);
    setProperty("variant", u"drawer"_s);
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QFrame(this);
    header->setObjectName(u"DrawerHeader"_s);
    header->setProperty("variant", u"appBar"_s);
    auto *headerColumn = new QVBoxLayout(header);
    // Compact enough that every entry, the open case's line and "User Settings" included, fits a window
    // 700 high without scrolling.
    headerColumn->setContentsMargins(16, 16, 16, 12);
    headerColumn->setSpacing(8);
    m_avatar = new UserAvatar(48, Qt::white, t.color(t.primary), header);
    headerColumn->addWidget(m_avatar);
    m_name = new QLabel(header);
    // The name is the user's own text; as plain text, markup in it is shown literally instead of
    // being interpreted.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(textFont(text_styles::kLeadBold));
    setForeground(m_name, Qt::white);
    headerColumn->addWidget(m_name);
    column->addWidget(header);

    // The callbacks call dialogContext() at the moment of the tap, not here, so a shell destroyed
    // in the meantime is noticed.
    m_items = new NavigationItems(
        router, scope.userSettingsBloc(), scope.caseListBloc(),
        {.userSettings = [this] { NavigationDialogService::showSettingsDialog(dialogContext(), m_scope); },
         .referral = [this] { NavigationDialogService::showReferralDialog(dialogContext(), m_scope); },
         .support = [this] { NavigationDialogService::showSupportDialog(dialogContext()); },
         .afterTap = [this] { close(); }},
        true, this);
    // The list takes the free height and scrolls within it, which keeps the divider and the
    // log-out button at the bottom edge.
    column->addWidget(m_items, 1);

    auto *divider = new QFrame(this);
    divider->setProperty("variant", u"divider"_s);
    column->addWidget(divider);
    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(8, 4, 8, 8);
    m_logOut = new NavButton(u"Log Out"_s, u"logout"_s, this);
    footer->addWidget(m_logOut);
    column->addLayout(footer);
    // The drafts object is fetched once, here, and held by the lambda. With `this` as context the
    // connection ends with the drawer.
    connect(m_logOut, &NavButton::clicked, this,
            [drafts = UnsavedDrafts::of(router, scope.authBloc())] { drafts->signOut(nullptr); });

    connect(scope.userSettingsBloc().get(), &BlocBase::stateChanged, this,
            &NavigationAreaMobile::refreshHeader);
    // The signal reports later changes only; this call fills the header from the state the bloc
    // already has.
    refreshHeader();
}

NavigationAreaMobile::~NavigationAreaMobile() = default;

// Falls back to the drawer once the shell has been destroyed and the QPointer is null.
QWidget *NavigationAreaMobile::dialogContext() { return m_homeContext ? m_homeContext.data() : this; }

void NavigationAreaMobile::close()
{
    // Outside an overlay route there is nothing to pop, and the call does nothing.
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

void NavigationAreaMobile::refreshHeader()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    const QString name = settings ? settings->settings.name : QString();
    // Without settings the header reads "--" and "User". With settings but an empty name,
    // avatarInitial() gets "-" as its second argument and the label still reads "User".
    m_avatar->setText(settings ? avatarInitial(name, u"-"_s) : u"--"_s);
    m_name->setText(name.isEmpty() ? u"User"_s : name);
}

QString NavigationAreaMobile::avatarText() const { return m_avatar->text(); }
QString NavigationAreaMobile::nameText() const { return m_name->text(); }

} // namespace vesparo
