#pragma once

#include "domain/entities/access/permission_entity.h"

#include <QList>

#include <exception>
#include <variant>

namespace vesparo {

struct CasePermissionInitial {
    bool operator==(const CasePermissionInitial &) const = default;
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
