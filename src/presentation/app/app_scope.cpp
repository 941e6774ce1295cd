#include "presentation/app/app_scope.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/bind_email_repository.h"
#include "data/repositories/case_list_repository.h"
#include "data/repositories/file_upload_repository.h"
#include "data/repositories/notification_repository.h"
#include "data/repositories/ui_repository.h"
#include "data/repositories/user_event_repository.h"
#include "data/repositories/user_settings_repository.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"
#include "di/locator.h"

namespace vesparo {

AppScope::AppScope()
    // A missing service fails here, at start-up, rather than silently at the first error to show.
    : m_logService(Locator::get<LogService>())
    , m_errorHandlingService(Locator::get<ErrorHandlingService>())
    , m_authRepository(std::make_shared<AuthRepository>())
    , m_userSettingsRepository(std::make_shared<UserSettingsRepository>())
    // UsageRepository
    , m_caseListRepository(std::make_shared<CaseListRepository>(m_authRepository))
    , m_fileUploadRepository(std::make_shared<FileUploadRepository>(
          Locator::get<ApiProvider>(), Locator::get<FirebaseProvider>(), m_logService))
    , m_bindEmailRepository(std::make_shared<BindEmailRepository>())
    , m_notificationRepository(std::make_shared<NotificationRepository>())
    , m_uiRepository(std::make_shared<UiRepository>())
    , m_userEventRepository(std::make_shared<UserEventRepository>())
    // ConversationRepository
    , m_authBloc(AuthBloc::create<AuthBloc>(m_authRepository))
    , m_userSettingsBloc(UserSettingsBloc::create<UserSettingsBloc>(m_userSettingsRepository))
    // UsageBloc
    , m_caseListBloc(CaseListBloc::create<CaseListBloc>(m_authRepository, m_caseListRepository))
    , m_uiBloc(UIBloc::create<UIBloc>(m_uiRepository))
    , m_fileUploadBloc(FileUploadBloc::create<FileUploadBloc>(m_fileUploadRepository))
    // ReportDownloadBloc
    , m_bindVisitorInfoBloc(BindVisitorInfoBloc::create<BindVisitorInfoBloc>(m_bindEmailRepository))
    , m_notificationBloc(NotificationBloc::create<NotificationBloc>(m_notificationRepository))
    , m_userEventBloc(UserEventBloc::create<UserEventBloc>(m_authRepository, m_userEventRepository))
// ConversationBloc
{
    // First events, in the holders' order; each is handled from the event loop.
    m_authBloc->add(CheckAutoLogInEvent{});
    m_uiBloc->add(ui::ResetUIEvent{});
    m_notificationBloc->add(CheckVersionNotificationEvent{.useCached = false});
}

AppScope::~AppScope() = default;

} // namespace vesparo
