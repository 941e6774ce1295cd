#pragma once

#include "core/json.h"

namespace vesparo {

// Attaches an invitation, by its link token, to the signed-in account.
struct AcquireEmailRequest {
    QString token{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.secret(u"token", &AcquireEmailRequest::token);
    }

    static AcquireEmailRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AcquireEmailRequest &) const = default;
};

} // namespace vesparo
