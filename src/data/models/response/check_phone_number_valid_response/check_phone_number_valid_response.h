#pragma once

#include "core/json.h"

namespace vesparo {

// Whether a phone number belongs to a registered user; a missing `valid` counts as not registered.
struct CheckPhoneNumberValidResponse {
    std::optional<bool> valid{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"valid", &CheckPhoneNumberValidResponse::valid);
    }

    static CheckPhoneNumberValidResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CheckPhoneNumberValidResponse &) const = default;
};

} // namespace vesparo
