#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// A member's role in an organization or a group.
enum class MemberRole { owner, member };

// "MemberRole.owner"
QString toString(MemberRole role);
QString nameOf(MemberRole role);
// Anything but an exact name, absent included, reads as `member`.
MemberRole memberRoleFromName(const std::optional<QString> &name);

} // namespace vesparo
