#pragma once

#include "domain/entities/access/access_entity.h"

#include <QString>

#include <variant>

namespace vesparo {

struct LoadCasePermissionEvent {
    QString caseId;
    bool operator==(const LoadCasePermissionEvent &) const = default;
};

// New grants start at read access on every feature.
struct ShareCaseToUserEvent {
    QString email;
    bool operator==(const ShareCaseToUserEvent &) const = default;
};

struct ShareCaseToGroupEvent {
    QString groupId;
    bool operator==(const ShareCaseToGroupEvent &) const = default;
};

struct UpdateCasePermissionEvent {
    QString permissionId;
    AccessEntity access;
    bool operator==(const UpdateCasePermissionEvent &) const = default;
};

struct DeleteCasePermissionEvent {
    QString permissionId;
    bool operator==(const DeleteCasePermissionEvent &) const = default;
};

using CasePermissionEvent = std::variant<LoadCasePermissionEvent, ShareCaseToUserEvent, ShareCaseToGroupEvent,
                                         UpdateCasePermissionEvent, DeleteCasePermissionEvent>;

} // namespace vesparo
