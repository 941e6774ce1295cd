#pragma once

#include "core/json.h"
#include "data/models/response/get_user_modules_response/modules_response.h"

namespace vesparo {

// The answer of the user's module switches.
struct GetUserModulesResponse {
    std::optional<ModulesResponse> modules{};

    static GetUserModulesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetUserModulesResponse &) const = default;
};

} // namespace vesparo
