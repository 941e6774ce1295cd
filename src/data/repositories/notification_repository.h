#pragma once

#include "domain/entities/app_meta/app_meta_info.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AppMetaApi;
class SharedPreferencesProvider;

// The published app-meta file and the build the user put off with "Later". Holds nothing of its own.
class NotificationRepository {
public:
    NotificationRepository(std::shared_ptr<AppMetaApi> api,
                           std::shared_ptr<SharedPreferencesProvider> preferences);
    virtual ~NotificationRepository();

    virtual QCoro::Task<AppMetaInfo> fetchLatestAppMetaInfo();
    // Re-reads the store from disk first, so a build muted by another running copy counts too. 0 when none.
    virtual QCoro::Task<qint64> getLatestMutedBuildNumber();
    virtual QCoro::Task<> setMutedUpdateNotificationBuildNumber(qint64 buildNumber);

private:
    std::shared_ptr<AppMetaApi> m_api;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
};

} // namespace vesparo
