#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// How the signed-in user holds a case: owns it, has it shared personally, or through a group.
enum class PermissionType { owner, user, group };

// "PermissionType.owner"
QString toString(PermissionType type);
QString nameOf(PermissionType type);
// Anything but an exact name, absent included, reads as `owner`.
PermissionType permissionTypeFromName(const std::optional<QString> &name);

} // namespace vesparo
