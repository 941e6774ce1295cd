#include "data/repositories/notification_repository.h"

#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/app_meta_api.h"
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"

namespace vesparo {

NotificationRepository::NotificationRepository(std::shared_ptr<AppMetaApi> api,
                                               std::shared_ptr<SharedPreferencesProvider> preferences)
    : m_api(std::move(api))
    , m_preferences(std::move(preferences))
{}

NotificationRepository::~NotificationRepository() = default;

QCoro::Task<AppMetaInfo> NotificationRepository::fetchLatestAppMetaInfo()
{
    auto api = m_api;
    co_return AppMetaInfo::fromResponse(co_await api->fetchLatestAppMeta());
}

QCoro::Task<qint64> NotificationRepository::getLatestMutedBuildNumber()
{
    auto preferences = m_preferences;
    co_await preferences->reload();
    co_return preferences->mutedUpdateNotificationBuildNumber();
}

QCoro::Task<> NotificationRepository::setMutedUpdateNotificationBuildNumber(qint64 buildNumber)
{
    auto preferences = m_preferences;
    co_await preferences->setMutedUpdateNotificationBuildNumber(buildNumber);
}

} // namespace vesparo
