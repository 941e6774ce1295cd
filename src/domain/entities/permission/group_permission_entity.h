#pragma once

#include "core/json.h"
#include "data/models/response/get_case_permissions_response/group_permission_response.h"
#include "domain/entities/permission/access_entity.h"

namespace vesparo {

// A group to which a case, or all of the user's cases, is shared. `id` is the grant's id.
struct GroupPermissionEntity {
    QString id;
    AccessEntity access;
    QString groupId;
    QString name;

    static GroupPermissionEntity fromResponse(const GroupPermissionResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupPermissionEntity &) const = default;
};

} // namespace vesparo
