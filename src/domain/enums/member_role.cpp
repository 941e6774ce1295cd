/*
 * Converts a member role to its name and back. Only the exact text "owner" makes an owner: "Owner"
 * reads as `member`.
 */
#include "domain/enums/member_role.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString nameOf(MemberRole role) { return role == MemberRole::owner ? u"owner"_s : u"member"_s; }

QString toString(MemberRole role) { return u"MemberRole."_s + nameOf(role); }

MemberRole memberRoleFromName(const std::optional<QString> &name)
{
    return name == u"owner" ? MemberRole::owner : MemberRole::member;
}

} // namespace vesparo
