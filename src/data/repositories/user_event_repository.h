#pragma once

#include "core/json.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class AccountApi;
class FirebaseProvider;

// Where a usage event happened, as the service reads it.
struct UserEventPlace {
    QString origin;
    QString path;
    bool operator==(const UserEventPlace &) const = default;
};

// Records usage events: every one in the local log, and those of a signed-in user on the service too.
class UserEventRepository {
public:
    static constexpr QStringView kOrigin = u"windows-desktop";

    // `identity` keeps the local log of events; `api` records them on the service.
    UserEventRepository(std::shared_ptr<AccountApi> api, std::shared_ptr<FirebaseProvider> identity);

    // The origin and path of a page address: the fragment when there is one (hash routes), else the path,
    // followed by "?" and the query when there is one. An address that does not parse gives an empty
    // origin and "/".
    static UserEventPlace placeOf(const QString &url);

    // Returns once the event is logged and, unless `anonymous`, its request has started; the request's
    // outcome is never observed.
    QCoro::Task<> recordUserEvent(QString eventName, QString url, bool anonymous,
                                  std::optional<JsonMap> data = std::nullopt);

private:
    std::shared_ptr<AccountApi> m_api;
    std::shared_ptr<FirebaseProvider> m_identity;
};

} // namespace vesparo
