/*
 * Serves organizations, groups, their members and the invitations to them. One function registers
 * the shared operations for both kinds of team, and the handlers leave the rules to the store,
 * passing the calling user's id along with each request. Deleting a team exists for groups only,
 * and answering an invitation has its own routes.
 */
#include "rest/rest_routes.h"
#include "rest/wire_shapes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QJsonObject success() { return {{u"status"_s, u"success"_s}}; }

// Organizations and groups share one set of operations; `plural` is the path word and the list key.
void installTeam(RestRoutes &routes, TeamKind kind, const QString &plural, const QString &single)
{
    const QString base = u"users/{uid}/"_s + plural;
    // The name goes into the pattern and is captured by the handlers, which must ask for the path
    // value under the same name. For groups `one` becomes "users/{uid}/groups/{groupId}".
    const QString idParam = kind == TeamKind::Organization ? u"orgId"_s : u"groupId"_s;
    const QString one = base + u"/{"_s + idParam + u'}';

    // Captured by value: the handlers run long after this function and its reference parameters
    // are gone.
    routes.add("GET", base, Guard::User, [kind, plural](const RestCall &call) {
        QJsonArray teams;
        for (const auto *m : call.store.activeMemberships(call.userId, kind))
            teams.append(wire::team(m->teamId, call.store.teamName(kind, m->teamId), m->role));
        return QJsonObject{{plural, teams}};
    });
    routes.add("POST", base, Guard::User, [kind, single](const RestCall &call) {
        const auto body = call.body();
        // A missing "id" or "name" reaches the store as an empty text.
        const QString id = call.store.upsertTeam(call.userId, kind, body.value(u"id"_s).toString(),
                                                 body.value(u"name"_s).toString());
        // Name and role are read back from the store, so the answer shows what was saved and not
        // what was sent. Without a membership the role is empty.
        const auto *m = call.store.membership(call.userId, kind, id);
        return QJsonObject{{single, wire::team(id, call.store.teamName(kind, id), m ? m->role : QString())}};
    });
    routes.add("GET", one + u"/members"_s, Guard::User, [kind, idParam](const RestCall &call) {
        QJsonArray members;
        for (const auto *m : call.store.members(call.userId, kind, call.param(idParam))) {
            // A member entry without a matching user gets an empty name instead of being left out.
            const auto *user = call.store.findUser(m->userId);
            members.append(wire::member(*m, user ? user->name : QString()));
        }
        return QJsonObject{{u"members"_s, members}};
    });
    routes.add("POST", one + u"/invite"_s, Guard::User, [kind, idParam](const RestCall &call) {
        QStringList emails;
        // Entries that are not texts become empty strings, and a missing "emails" gives an empty
        // list.
        for (const auto &v : call.body().value(u"emails"_s).toArray())
            emails.append(v.toString());
        call.store.invite(call.userId, kind, call.param(idParam), emails);
        return success();
    });
    routes.add("DELETE", one + u"/permissions/{memberId}"_s, Guard::User,
               [kind, idParam](const RestCall &call) {
                   call.store.removeMember(call.userId, kind, call.param(idParam), call.param(u"memberId"_s));
                   return success();
               });
}

} // namespace

void installTeamRoutes(RestRoutes &routes)
{
    installTeam(routes, TeamKind::Organization, u"organizations"_s, u"organization"_s);
    installTeam(routes, TeamKind::Group, u"groups"_s, u"group"_s);
    routes.add("DELETE", u"users/{uid}/groups/{groupId}"_s, Guard::User, [](const RestCall &call) {
        call.store.deleteGroup(call.userId, call.param(u"groupId"_s));
        return success();
    });

    routes.add("GET", u"users/{uid}/invitations"_s, Guard::User,
               [](const RestCall &call) { return call.store.invitations(call.userId); });
    routes.add("POST", u"users/{uid}/invitations/{invitationId}/respond"_s, Guard::User,
               [](const RestCall &call) {
                   const auto accept = call.body().value(u"accept"_s);
                   // toBool() turns a missing or non-boolean value into false, so without this
                   // check a malformed request would decline the invitation.
                   if (!accept.isBool())
                       throw ServiceError(400, u"\"accept\" must be true or false"_s);
                   call.store.respond(call.userId, call.param(u"invitationId"_s), accept.toBool());
                   return success();
               });
}

} // namespace vesparo::local
