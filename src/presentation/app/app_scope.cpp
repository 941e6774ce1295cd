/*
 * Builds the application-wide object graph in layers: the services are checked, the repositories
 * are made over them, and the state holders are made over the repositories, or over the services
 * directly where a holder needs them. All of this happens in the initializer list, so the order of
 * the members in the class decides what exists when. Only then does the constructor body send the
 * first events to three of the holders. Sharing is by shared pointer: the one authentication
 * repository, for example, serves several repositories and holders. Sign-up repositories stand
 * outside this graph and are made on request.
 */
#include "presentation/app/app_scope.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/conversation/conversation_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/usage/usage_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/app_config.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/bind_email_repository.h"
#include "data/repositories/case_list_repository.h"
#include "data/repositories/conversation_repository.h"
#include "data/repositories/file_upload_repository.h"
#include "data/repositories/notification_repository.h"
#include "data/repositories/signup_repository.h"
#include "data/repositories/ui_repository.h"
#include "data/repositories/usage_repository.h"
#include "data/repositories/user_event_repository.h"
#include "data/repositories/user_settings_repository.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"

namespace vesparo {

namespace {
// A missing service fails here, at start-up, rather than silently at the first error to show.
AppServices complete(AppServices services)
{
    // The check covers the services that this class passes on or returns through its own getters,
    // so a newly used service needs its own term here. With a null clock, for instance, the
    // exception leaves while `m_services` is being initialized, before any repository or holder
    // exists.
    if (!services.clock || !services.logService || !services.errorHandlingService ||
        !services.sharedPreferencesProvider || !services.firebaseProvider ||
        !services.phoneValidationService || !services.apiProvider)
        throw std::invalid_argument("The application scope needs every service");
    // Returning the by-value parameter moves it, so the shared pointers reach `m_services` without
    // another copy.
    return services;
}
} // namespace

// Delegates, so that the registry's services pass through the same check and the same creation
// order as services handed in directly.
AppScope::AppScope()
    : AppScope(AppServices::fromRegistry())
{}

// Members are initialized in the order the class declares them, whatever the order of this list.
// `m_authRepository` has to stay ahead of the repositories and holders that take it; declared
// later, it would be read before it is constructed. The initializers read `m_services` because the
// parameter has been moved from by then.
AppScope::AppScope(AppServices services)
    : m_services(complete(std::move(services)))
    , m_authRepository(
          std::make_shared<AuthRepository>(m_services.firebaseProvider, m_services.phoneValidationService))
    , m_userSettingsRepository(std::make_shared<UserSettingsRepository>(
          m_authRepository, m_services.apiProvider, m_services.apiProvider, m_services.firebaseProvider))
    , m_usageRepository(std::make_shared<UsageRepository>(m_services.apiProvider, m_authRepository))
    , m_caseListRepository(std::make_shared<CaseListRepository>(m_authRepository, m_services.apiProvider,
                                                                m_services.apiProvider))
    , m_fileUploadRepository(std::make_shared<FileUploadRepository>(
          m_services.apiProvider, m_services.firebaseProvider, m_services.logService, m_services.clock))
    , m_bindEmailRepository(std::make_shared<BindEmailRepository>(m_services.apiProvider, m_authRepository))
    , m_notificationRepository(
          std::make_shared<NotificationRepository>(m_services.apiProvider, m_services.apiProvider,
                                                   m_services.sharedPreferencesProvider, m_authRepository))
    , m_uiRepository(std::make_shared<UiRepository>(m_services.sharedPreferencesProvider, m_services.clock))
    , m_userEventRepository(
          std::make_shared<UserEventRepository>(m_services.apiProvider, m_services.firebaseProvider))
    , m_conversationRepository(std::make_shared<ConversationRepository>(
          m_services.apiProvider, m_services.apiProvider, m_services.firebaseProvider,
          QUrl(AppConfig::instance().chatSocketUrl())))
    , m_authBloc(AuthBloc::create<AuthBloc>(m_authRepository, m_services.logService))
    , m_userSettingsBloc(UserSettingsBloc::create<UserSettingsBloc>(m_userSettingsRepository))
    , m_usageBloc(UsageBloc::create<UsageBloc>(m_usageRepository, m_services.clock))
    , m_caseListBloc(
          CaseListBloc::create<CaseListBloc>(m_authRepository, m_caseListRepository, m_services.clock))
    , m_uiBloc(UIBloc::create<UIBloc>(m_uiRepository))
    , m_fileUploadBloc(FileUploadBloc::create<FileUploadBloc>(m_fileUploadRepository, m_services.clock))
    // Calls the gateway itself: it has no repository.
    , m_reportDownloadBloc(ReportDownloadBloc::create<ReportDownloadBloc>(
          m_services.apiProvider, m_services.firebaseProvider, m_services.clock))
    , m_bindVisitorInfoBloc(BindVisitorInfoBloc::create<BindVisitorInfoBloc>(
          m_bindEmailRepository, m_services.firebaseProvider, m_services.sharedPreferencesProvider,
          m_services.logService, m_services.clock))
    , m_notificationBloc(NotificationBloc::create<NotificationBloc>(
          m_notificationRepository, [] { return AppConfig::instance().buildNumber(); }))
    , m_userEventBloc(UserEventBloc::create<UserEventBloc>(m_authRepository, m_userEventRepository))
    , m_conversationBloc(
          ConversationBloc::create<ConversationBloc>(m_conversationRepository, m_services.clock))
{
    // First events, in the holders' order; each is handled from the event loop.
    m_authBloc->add(CheckAutoLogInEvent{});
    m_uiBloc->add(ui::ResetUIEvent{});
    // `MyApp` later builds its `MaintenanceOverlay` over this same holder, so the event is already
    // on its way before the window exists.
    m_notificationBloc->add(CheckVersionNotificationEvent{.useCached = false});
}

// Members are released in reverse order of declaration: holders first, then repositories, then
// services. Only this scope's references are dropped, so an object that is still shared elsewhere
// lives on.
AppScope::~AppScope() = default;

// Two calls give two separate repositories over the same services. The scope keeps no reference to
// the result, so its lifetime is up to the caller.
std::shared_ptr<SignupRepository> AppScope::makeSignupRepository() const
{
    // One gateway object fills five places here, two as plain arguments and three as named fields.
    // The named fields must stay in the order in which `FirstReportApis` declares them.
    return std::make_shared<SignupRepository>(
        m_services.apiProvider, m_services.apiProvider, m_services.sharedPreferencesProvider,
        SignupRepository::FirstReportApis{.cases = m_services.apiProvider,
                                          .documents = m_services.apiProvider,
                                          .reports = m_services.apiProvider,
                                          .log = m_services.logService,
                                          .clock = m_services.clock,
                                          .delay = {}});
}

} // namespace vesparo
