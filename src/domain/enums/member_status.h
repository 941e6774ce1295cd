#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// Whether an invited member (or a person a case is shared with) has accepted yet.
enum class MemberStatus { active, pending };

// "MemberStatus.active"
QString toString(MemberStatus status);
QString nameOf(MemberStatus status);
// Anything but an exact name, absent included, reads as `pending`.
MemberStatus memberStatusFromName(const std::optional<QString> &name);

} // namespace vesparo
