#pragma once

#include "di/app_services.h"

#include <memory>

namespace vesparo {

class AuthBloc;
class AuthRepository;
class BindEmailRepository;
class BindVisitorInfoBloc;
class CaseListBloc;
class CaseListRepository;
class ConversationBloc;
class ConversationRepository;
class ErrorHandlingService;
class FileUploadBloc;
class FileUploadRepository;
class LogService;
class NotificationBloc;
class NotificationRepository;
class ReportDownloadBloc;
class SignupRepository;
class UIBloc;
class UsageBloc;
class UsageRepository;
class UiRepository;
class UserEventBloc;
class UserEventRepository;
class UserSettingsBloc;
class UserSettingsRepository;

// The application-wide repositories and state holders of the root view: created together, in a fixed
// order, once the registry is ready, and kept for the life of the process (never closed). It is a
// composition root: the services come in once, here, and each repository and holder receives what it
// uses through its constructor. Views receive the holders and services from here rather than creating
// their own or looking them up.
class AppScope {
public:
    // Creates everything in order over `services`; `AuthBloc` receives `CheckAutoLogInEvent` at once.
    // Handling starts from the event loop, so whoever subscribes right after construction sees every state.
    explicit AppScope(AppServices services);
    // The same over the registry's services (see `AppServices::fromRegistry`).
    AppScope();
    ~AppScope();
    AppScope(const AppScope &) = delete;
    AppScope &operator=(const AppScope &) = delete;

    // Services.
    const AppServices &services() const { return m_services; }
    const std::shared_ptr<Clock> &clock() const { return m_services.clock; }
    const std::shared_ptr<LogService> &logService() const { return m_services.logService; }
    const std::shared_ptr<ErrorHandlingService> &errorHandlingService() const
    {
        return m_services.errorHandlingService;
    }
    const std::shared_ptr<SharedPreferencesProvider> &sharedPreferencesProvider() const
    {
        return m_services.sharedPreferencesProvider;
    }
    const std::shared_ptr<FirebaseProvider> &firebaseProvider() const { return m_services.firebaseProvider; }
    const std::shared_ptr<PhoneValidationService> &phoneValidationService() const
    {
        return m_services.phoneValidationService;
    }
    const std::shared_ptr<ApiProvider> &apiProvider() const { return m_services.apiProvider; }

    // Repositories.
    const std::shared_ptr<AuthRepository> &authRepository() const { return m_authRepository; }
    const std::shared_ptr<UserSettingsRepository> &userSettingsRepository() const
    {
        return m_userSettingsRepository;
    }
    const std::shared_ptr<UsageRepository> &usageRepository() const { return m_usageRepository; }
    const std::shared_ptr<CaseListRepository> &caseListRepository() const { return m_caseListRepository; }
    const std::shared_ptr<FileUploadRepository> &fileUploadRepository() const
    {
        return m_fileUploadRepository;
    }
    const std::shared_ptr<BindEmailRepository> &bindEmailRepository() const { return m_bindEmailRepository; }
    const std::shared_ptr<NotificationRepository> &notificationRepository() const
    {
        return m_notificationRepository;
    }
    const std::shared_ptr<UiRepository> &uiRepository() const { return m_uiRepository; }
    const std::shared_ptr<UserEventRepository> &userEventRepository() const { return m_userEventRepository; }
    const std::shared_ptr<ConversationRepository> &conversationRepository() const
    {
        return m_conversationRepository;
    }
    // A new repository for a sign-up wizard or a first-report flow: each has its own while it is shown.
    std::shared_ptr<SignupRepository> makeSignupRepository() const;

    // State holders.
    const std::shared_ptr<AuthBloc> &authBloc() const { return m_authBloc; }
    const std::shared_ptr<UserSettingsBloc> &userSettingsBloc() const { return m_userSettingsBloc; }
    const std::shared_ptr<UsageBloc> &usageBloc() const { return m_usageBloc; }
    const std::shared_ptr<CaseListBloc> &caseListBloc() const { return m_caseListBloc; }
    const std::shared_ptr<UIBloc> &uiBloc() const { return m_uiBloc; }
    const std::shared_ptr<FileUploadBloc> &fileUploadBloc() const { return m_fileUploadBloc; }
    const std::shared_ptr<ReportDownloadBloc> &reportDownloadBloc() const { return m_reportDownloadBloc; }
    const std::shared_ptr<BindVisitorInfoBloc> &bindVisitorInfoBloc() const { return m_bindVisitorInfoBloc; }
    const std::shared_ptr<NotificationBloc> &notificationBloc() const { return m_notificationBloc; }
    const std::shared_ptr<UserEventBloc> &userEventBloc() const { return m_userEventBloc; }
    const std::shared_ptr<ConversationBloc> &conversationBloc() const { return m_conversationBloc; }

private:
    AppServices m_services;

    // Repositories, in creation order. Those of other features join at their place in the order:
    // CaseListRepository after UsageRepository, then FileUploadRepository;
    // NotificationRepository after BindEmailRepository; ConversationRepository last.
    std::shared_ptr<AuthRepository> m_authRepository;
    std::shared_ptr<UserSettingsRepository> m_userSettingsRepository;
    std::shared_ptr<UsageRepository> m_usageRepository;
    std::shared_ptr<CaseListRepository> m_caseListRepository;
    std::shared_ptr<FileUploadRepository> m_fileUploadRepository;
    std::shared_ptr<BindEmailRepository> m_bindEmailRepository;
    std::shared_ptr<NotificationRepository> m_notificationRepository;
    std::shared_ptr<UiRepository> m_uiRepository;
    std::shared_ptr<UserEventRepository> m_userEventRepository;
    std::shared_ptr<ConversationRepository> m_conversationRepository;

    // State holders, in creation order, likewise.
    std::shared_ptr<AuthBloc> m_authBloc;
    std::shared_ptr<UserSettingsBloc> m_userSettingsBloc;
    std::shared_ptr<UsageBloc> m_usageBloc;
    std::shared_ptr<CaseListBloc> m_caseListBloc;
    std::shared_ptr<UIBloc> m_uiBloc;
    std::shared_ptr<FileUploadBloc> m_fileUploadBloc;
    std::shared_ptr<ReportDownloadBloc> m_reportDownloadBloc;
    std::shared_ptr<BindVisitorInfoBloc> m_bindVisitorInfoBloc;
    std::shared_ptr<NotificationBloc> m_notificationBloc;
    std::shared_ptr<UserEventBloc> m_userEventBloc;
    std::shared_ptr<ConversationBloc> m_conversationBloc;
};

} // namespace vesparo
