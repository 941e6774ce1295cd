#pragma once

#include "core/json.h"

namespace vesparo {

// The three access levels of a grant as sent: the `AccessType` names.
struct AccessRequest {
    QString document{};
    QString report{};
    QString contact{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"document", &AccessRequest::document);
        f.field(u"report", &AccessRequest::report);
        f.field(u"contact", &AccessRequest::contact);
    }

    static AccessRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AccessRequest &) const = default;
};

} // namespace vesparo
