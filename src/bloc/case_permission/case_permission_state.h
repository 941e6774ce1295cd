#pragma once

#include "domain/entities/access/permission_entity.h"

#include <QList>
#include <QStringList>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo {

struct CasePermissionInitial {
    bool operator==(const CasePermissionInitial &) const = default;
};

// An access change that found a level changed by someone else too since the window opened: the grant's
// access as stored now, the access the user chose, and the changed levels' wire keys ("document", …).
struct AccessConflict {
    QString permissionId;
    AccessEntity stored;
    AccessEntity mine;
    QStringList features;
    bool operator==(const AccessConflict &) const = default;
};

// The grants as last loaded. Each success flag is set only in the state right after its operation,
// which still holds the grants from before it; the reload that follows brings the new ones.
struct CasePermissionLoadedState {
    QList<GroupPermissionEntity> groups;
    QList<UserPermissionEntity> users;
    bool loading = false;
    bool shareCaseSuccess = false;
    bool changePermissionSuccess = false;
    bool removeAccessSuccess = false;
    // Set only in the state after an access change that sent nothing, for the window to ask.
    std::optional<AccessConflict> changedElsewhere{};
    bool operator==(const CasePermissionLoadedState &) const = default;
};

// What a step threw; the loaded state with the earlier grants follows at once.
struct CasePermissionErrorState {
    std::exception_ptr error;
    bool operator==(const CasePermissionErrorState &) const = default;
};

using CasePermissionState =
    std::variant<CasePermissionInitial, CasePermissionLoadedState, CasePermissionErrorState>;

} // namespace vesparo
