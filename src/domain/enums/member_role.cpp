#include "domain/enums/member_role.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString name(MemberRole role) { return role == MemberRole::owner ? u"owner"_s : u"member"_s; }

MemberRole memberRoleFromName(const std::optional<QString> &name)
{
    return name == u"owner"_s ? MemberRole::owner : MemberRole::member;
}

QString toString(MemberRole role) { return u"MemberRole."_s + name(role); }

} // namespace vesparo
