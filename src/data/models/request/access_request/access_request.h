#pragma once

#include "core/json.h"

namespace vesparo {

// The three access levels of a grant as sent: the `AccessType` names.
struct AccessRequest {
    QString document{};
    QString report{};
    QString contact{};

    static AccessRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AccessRequest &) const = default;
};

} // namespace vesparo
