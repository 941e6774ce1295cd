#pragma once

#include "core/json.h"
#include "data/models/response/get_user_settings_response/user_settings_response.h"

namespace vesparo {

// The answer of both the read and the write of the account record.
struct GetUserSettingsResponse {
    std::optional<UserSettingsResponse> setting{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"setting", &GetUserSettingsResponse::setting);
    }

    static GetUserSettingsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetUserSettingsResponse &) const = default;
};

} // namespace vesparo
