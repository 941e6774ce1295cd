#include "presentation/app/app_scope.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/bind_email_repository.h"
#include "data/repositories/ui_repository.h"
#include "data/repositories/user_event_repository.h"
#include "data/repositories/user_settings_repository.h"

namespace vesparo {

AppScope::AppScope()
    : m_authRepository(std::make_shared<AuthRepository>())
    , m_userSettingsRepository(std::make_shared<UserSettingsRepository>())
    // UsageRepository, CaseListRepository, FileUploadRepository
    , m_bindEmailRepository(std::make_shared<BindEmailRepository>())
    // NotificationRepository
    , m_uiRepository(std::make_shared<UiRepository>())
    , m_userEventRepository(std::make_shared<UserEventRepository>())
    // ConversationRepository
    , m_authBloc(AuthBloc::create<AuthBloc>(m_authRepository))
    , m_userSettingsBloc(UserSettingsBloc::create<UserSettingsBloc>(m_userSettingsRepository))
    // UsageBloc, CaseListBloc, UIBloc, FileUploadBloc, ReportDownloadBloc
    , m_bindVisitorInfoBloc(BindVisitorInfoBloc::create<BindVisitorInfoBloc>(m_bindEmailRepository))
    // NotificationBloc
    , m_userEventBloc(UserEventBloc::create<UserEventBloc>(m_authRepository, m_userEventRepository))
// ConversationBloc
{
    // First events, in the holders' order; each is handled from the event loop.
    m_authBloc->add(CheckAutoLogInEvent{});
    // UIBloc: ResetUIEvent; NotificationBloc: CheckVersionNotificationEvent{false}
}

AppScope::~AppScope() = default;

} // namespace vesparo
