#pragma once

#include "core/json.h"
#include "data/models/request/access_request/access_request.h"
#include "data/models/response/access_response/access_response.h"
#include "domain/enums/access_type.h"

namespace vesparo {

// The access of one grant, per case feature. A level that is absent or not exactly a known name is `none`.
struct AccessEntity {
    AccessType document = AccessType::none;
    AccessType report = AccessType::none;
    AccessType contact = AccessType::none;

    static AccessEntity fromMap(const QJsonObject &map);
    static AccessEntity fromResponse(const AccessResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    // The request form: each level's name.
    AccessRequest toRequest() const;
    QString toString() const;
    bool operator==(const AccessEntity &) const = default;
};

} // namespace vesparo
