#pragma once

#include "domain/entities/access/access_entity.h"

#include <QString>

#include <optional>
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

// `base` is the grant's access as the access window opened with it. With it, the grant is read again before
// the write: a level the user did not change is sent as stored now, and a level someone else changed too
// is asked about (`CasePermissionLoadedState::changedElsewhere`) before anything is sent.
struct UpdateCasePermissionEvent {
    QString permissionId;
    AccessEntity access;
    std::optional<AccessEntity> base{};
    bool operator==(const UpdateCasePermissionEvent &) const = default;
};

struct DeleteCasePermissionEvent {
    QString permissionId;
    bool operator==(const DeleteCasePermissionEvent &) const = default;
};

using CasePermissionEvent = std::variant<LoadCasePermissionEvent, ShareCaseToUserEvent, ShareCaseToGroupEvent,
                                         UpdateCasePermissionEvent, DeleteCasePermissionEvent>;

} // namespace vesparo
