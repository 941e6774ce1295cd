#pragma once

#include "core/json.h"
#include "data/models/response/get_user_settings_response/user_settings_response.h"

#include <QDateTime>

namespace vesparo {

// The account record. Missing texts are "", missing dates the epoch; an account whose `email` is empty
// has no e-mail address.
struct UserSettingsEntity {
    QString id;
    QString name;
    QString mobileNumber;
    QString email;
    QString ownerId;
    QString plan;
    QString referrer;
    QString websiteVisitorId;
    QString websiteVisitorIp;
    QString status;
    QDateTime dateCreated = epoch();
    QDateTime dateUpdated = epoch();

    static QDateTime epoch();
    static UserSettingsEntity fromResponse(const UserSettingsResponse &response);
    static UserSettingsEntity fromMap(const QJsonObject &map)
    {
        return fromResponse(UserSettingsResponse::fromMap(map));
    }
    // Both dates as local ISO-8601 texts.
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserSettingsEntity &) const = default;
};

} // namespace vesparo
