/*
 * Wraps the module switches under the single key `modules`; the switches are a record of their
 * own.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_user_modules_response/modules_response.h"

namespace vesparo {

// The answer of the user's module switches.
struct GetUserModulesResponse {
    // Two levels can be empty: check that this record is present before reading a switch inside
    // it.
    std::optional<ModulesResponse> modules{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"modules", &GetUserModulesResponse::modules);
    }

    static GetUserModulesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetUserModulesResponse &) const = default;
};

} // namespace vesparo
