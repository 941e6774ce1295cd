#pragma once

#include "domain/entities/access/permission_entity.h"

#include <QList>

namespace vesparo {

// The grants of one case besides its owner: the groups, then the people, each in the service's order.
struct CaseGrants {
    QList<GroupPermissionEntity> groups;
    QList<UserPermissionEntity> users;

    bool operator==(const CaseGrants &) const = default;
};

} // namespace vesparo
