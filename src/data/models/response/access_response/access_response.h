#pragma once

#include "core/json.h"

namespace vesparo {

// The three access levels of a grant as received: "read", "write" or "none" each.
struct AccessResponse {
    std::optional<QString> document{};
    std::optional<QString> report{};
    std::optional<QString> contact{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"document", &AccessResponse::document);
        f.field(u"report", &AccessResponse::report);
        f.field(u"contact", &AccessResponse::contact);
    }

    static AccessResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AccessResponse &) const = default;
};

} // namespace vesparo
