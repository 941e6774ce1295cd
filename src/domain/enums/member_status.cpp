#include "domain/enums/member_status.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString name(MemberStatus status) { return status == MemberStatus::active ? u"active"_s : u"pending"_s; }

MemberStatus memberStatusFromName(const std::optional<QString> &name)
{
    return name == u"active"_s ? MemberStatus::active : MemberStatus::pending;
}

QString toString(MemberStatus status) { return u"MemberStatus."_s + name(status); }

} // namespace vesparo
