/*
 * Converts a membership status to its name and back. Only the exact text "active" counts as
 * accepted: "Active" reads as `pending`.
 */
#include "domain/enums/member_status.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString nameOf(MemberStatus status) { return status == MemberStatus::active ? u"active"_s : u"pending"_s; }

QString toString(MemberStatus status) { return u"MemberStatus."_s + nameOf(status); }

MemberStatus memberStatusFromName(const std::optional<QString> &name)
{
    return name == u"active" ? MemberStatus::active : MemberStatus::pending;
}

} // namespace vesparo
