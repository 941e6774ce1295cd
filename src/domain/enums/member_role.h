#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// A member's role in an organization or a group; travels as the value's name.
enum class MemberRole { owner, member };

QString name(MemberRole role);
// The exact name, else `member` (also when absent).
MemberRole memberRoleFromName(const std::optional<QString> &name);
QString toString(MemberRole role);

} // namespace vesparo
