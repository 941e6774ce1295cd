#include "presentation/base/screen_base.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/conversation/conversation_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "bloc/usage/usage_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/version/web_update_banner.h"
#include "route/app_router.h"

#include <QDebug>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

ScreenBase::ScreenBase(AppScope &scope, AppRouter &router, QWidget *parent)
    : RouteShell(parent)
    , m_scope(scope)
    , m_router(router)
{
    setObjectName(u"ScreenBase"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageArea = new QWidget;
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_banner = new WebUpdateBanner(m_scope.notificationBloc(), m_pageArea, this);
    layout->addWidget(m_banner);

    m_scope.logService()->infoLog(u"ScreenBase started"_s);
    if (std::holds_alternative<AuthLoggedInState>(m_scope.authBloc()->state()))
        initAllBloc();
    // Listeners react to new states only, not to the one present now.
    connect(m_scope.authBloc().get(), &BlocBase::stateChanged, this, &ScreenBase::onAuthState);
    connect(m_scope.userSettingsBloc().get(), &BlocBase::stateChanged, this,
            &ScreenBase::onUserSettingsState);
}

ScreenBase::~ScreenBase() = default;

QVBoxLayout *ScreenBase::contentLayout() { return static_cast<QVBoxLayout *>(m_pageArea->layout()); }

void ScreenBase::initAllBloc()
{
    m_settingsErrorShown = false;
    m_scope.userSettingsBloc()->add(LoadUserSettingsEvent{});
    m_scope.caseListBloc()->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = false});
}

void ScreenBase::onAuthState()
{
    const auto &state = m_scope.authBloc()->state();
    if (const auto *loggedIn = std::get_if<AuthLoggedInState>(&state)) {
        if (!loggedIn->isUserSettingsLoaded)
            initAllBloc();
        return;
    }
    const auto *loggedOut = std::get_if<AuthLoggedOutState>(&state);
    if (!loggedOut)
        return;
    // A sign-out whose stored session the keyring kept comes twice, the second time to say so: clearing
    // and leaving again find nothing left to do.
    // The holders of features that do not exist yet (usage) join this sequence at their places.
    // Clearing the uploads closes their progress channel: running uploads stop at their next step and are
    // never completed for a user who has left.
    m_scope.caseListBloc()->add(case_list::ClearCaseListEvent{});
    m_scope.fileUploadBloc()->add(file_upload::ClearAllEvent{});
    m_scope.reportDownloadBloc()->add(report_download::ClearAllDownloadsEvent{});
    m_scope.userSettingsBloc()->add(ClearUserSettingsEvent{});
    m_scope.usageBloc()->add(ClearAllUsageEvent{});
    m_scope.notificationBloc()->add(ClearNotificationsEvent{});
    m_scope.conversationBloc()->add(ClearConversationEvent{});
    // The page images of the last user's files (up to the cache's cap) go with them.
    PageImageCache::shared()->clear();
    // Nothing of the previous user may stay on screen: close every dialog, sheet and menu.
    if (auto *host = OverlayHost::of(this))
        host->closeAll();
    if (!loggedOut->isStartupCheck)
        m_router.goNamed(u"auth"_s);
    if (loggedOut->storeProblem) {
        if (auto *host = OverlayHost::of(this))
            host->showDialog(new NoticeDialog(u"Signed Out"_s, *loggedOut->storeProblem));
    } else if (loggedOut->sessionExpired) {
        if (auto *host = OverlayHost::of(this))
            host->showDialog(
                new NoticeDialog(u"Session Expired"_s, u"Your session has expired. Please sign in again."_s));
    }
}

void ScreenBase::onUserSettingsState()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    if (!settings || settings->loading)
        return;
    const auto *loggedIn = std::get_if<AuthLoggedInState>(&m_scope.authBloc()->state());
    if (loggedIn && !loggedIn->isUserSettingsLoaded) {
        // A failed load still completes the sign-in (every module off); say once what went wrong rather
        // than landing on the restricted page in silence.
        if (settings->error && !m_settingsErrorShown) {
            m_settingsErrorShown = true;
            m_scope.errorHandlingService()->handleError(settings->error);
        }
        m_scope.authBloc()->add(CompleteUserSettingsLoadingEvent{});
    }
    checkAndRedirectIfForbidden();
}

void ScreenBase::checkAndRedirectIfForbidden()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    if (!settings || !m_router.hasLocation())
        return;
    const QString path = m_router.current().location.path;
    const std::pair<const char16_t *, bool> rows[] = {
        {u"/home/cases", settings->modules.cases},
        {u"/home/documents", settings->modules.documents},
        {u"/home/research", settings->modules.research},
        {u"/home/groups", settings->modules.groups},
        {u"/home/organizations", settings->modules.organizations},
    };
    for (const auto &[prefix, on] : rows) {
        if (path.startsWith(QStringView(prefix)) && !on) {
            qInfo().noquote() << u"User lost permission for "_s + QString::fromUtf16(prefix) +
                                     u", redirecting to home"_s;
            m_router.go(u"/home"_s);
            return;
        }
    }
}

void ScreenBase::routeChanged(const RouteMatch &match)
{
    // Page changes are reported from the second path on: the first one is where the run started.
    const QString path = match.location.path;
    if (path.isEmpty() || path == m_lastReportedPath)
        return;
    const bool first = m_lastReportedPath.isEmpty();
    m_lastReportedPath = path;
    if (!first)
        m_scope.userEventBloc()->add(TrackRouteChangeEvent{path});
}

} // namespace vesparo
