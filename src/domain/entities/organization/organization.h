#pragma once

#include "core/json.h"
#include "data/models/response/organization_response/organization_response.h"

namespace vesparo {

// An organization of the signed-in user; `isOwner` when the user owns it.
struct Organization {
    QString id;
    QString name;
    bool isOwner = false;

    static Organization fromResponse(const OrganizationResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const Organization &) const = default;
};

} // namespace vesparo
