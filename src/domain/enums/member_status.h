#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// Whether a member has accepted the invitation; travels as the value's name.
enum class MemberStatus { active, pending };

QString name(MemberStatus status);
// The exact name, else `pending` (also when absent).
MemberStatus memberStatusFromName(const std::optional<QString> &name);
QString toString(MemberStatus status);

} // namespace vesparo
