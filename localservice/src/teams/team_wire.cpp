/*
 * Builds the JSON objects in which a team and its members are sent.
 */
#include "teams/team_wire.h"

#include "rest/wire_shapes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

QJsonObject team(const QString &id, const QString &name, const QString &role)
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"user_role"_s, role}};
}

// The kind picks the key for the team's id: a group's member carries "group_id" and has no
// "organization_id" at all.
QJsonObject member(const MemberRecord &m, const QString &name)
{
    return {{u"id"_s, m.id},
            {u"user_id"_s, orNull(m.userId)},
            {u"name"_s, orNull(name)},
            {m.kind == TeamKind::Organization ? u"organization_id"_s : u"group_id"_s, m.teamId},
            {u"status"_s, m.status},
            {u"email"_s, orNull(m.email)},
            {u"role"_s, m.role}};
}

} // namespace vesparo::local::wire
