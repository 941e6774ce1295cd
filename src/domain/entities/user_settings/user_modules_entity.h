#pragma once

#include "core/json.h"
#include "data/models/response/get_user_modules_response/modules_response.h"

namespace vesparo {

// The seven feature switches that open routes and navigation items. A switch the service leaves out or
// sends as null is off; before the first load every switch is off.
struct UserModulesEntity {
    bool cases = false;
    bool documents = false;
    bool research = false;
    bool groups = false;
    bool organizations = false;
    bool subscription = false;
    bool referral = false;

    static UserModulesEntity fromMap(const QJsonObject &map);
    static UserModulesEntity fromResponse(const ModulesResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserModulesEntity &) const = default;
};

} // namespace vesparo
