/*
 * Exposes the team store over REST, with one set of handlers registered twice, for organizations
 * and for groups. Each handler takes the team's id from the path, calls the store with the
 * signed-in user and turns the records into JSON. The store does the permission checks and throws
 * when it refuses, so the handlers hold none of their own. Deleting a whole team is offered for
 * groups only.
 */
#include "accounts/account_store.h"
#include "rest/rest_routes.h"
#include "teams/team_store.h"
#include "teams/team_wire.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Organizations and groups share one set of operations; `plural` is the path word and the list key.
void installTeam(RestRoutes &routes, TeamKind kind, const QString &plural, const QString &single)
{
    const QString base = u"users/{uid}/"_s + plural;
    const QString idParam = kind == TeamKind::Organization ? u"orgId"_s : u"groupId"_s;
    // For groups this gives "users/{uid}/groups/{groupId}". The handlers read the id by the same
    // idParam, so the two must agree.
    const QString one = base + u"/{"_s + idParam + u'}';

    // The handlers run after installTeam has returned, so they capture by value.
    routes.add("GET", base, Guard::User, [kind, plural](const RestCall &call) {
        const auto &teams = call.store.teams();
        QJsonArray list;
        for (const auto *m : teams.activeMemberships(call.userId, kind))
            list.append(wire::team(m->teamId, teams.teamName(kind, m->teamId), m->role));
        return QJsonObject{{plural, list}};
    });
    routes.add("POST", base, Guard::User, [kind, single](const RestCall &call) {
        auto &teams = call.store.teams();
        const auto body = call.body();
        // An empty or missing "id" creates a team, any other renames that team. The name is read
        // back for the reply because the store trims it.
        const QString id = teams.upsertTeam(call.userId, kind, body.value(u"id"_s).toString(),
                                            body.value(u"name"_s).toString());
        const auto *m = teams.membership(call.userId, kind, id);
        return QJsonObject{{single, wire::team(id, teams.teamName(kind, id), m ? m->role : QString())}};
    });
    routes.add("GET", one + u"/members"_s, Guard::User, [kind, idParam](const RestCall &call) {
        QJsonArray members;
        for (const auto *m : call.store.teams().members(call.userId, kind, call.param(idParam))) {
            // An invited address may have no account yet; its name then stays empty.
            const auto *user = call.store.accounts().findUser(m->userId);
            members.append(wire::member(*m, user ? user->name : QString()));
        }
        return QJsonObject{{u"members"_s, members}};
    });
    routes.add("POST", one + u"/invite"_s, Guard::User, [kind, idParam](const RestCall &call) {
        QStringList emails;
        // Entries that are not strings become empty, and invite() skips those. Without a list
        // nobody is invited, but ownership is still checked.
        for (const auto &v : call.body().value(u"emails"_s).toArray())
            emails.append(v.toString());
        call.store.teams().invite(call.userId, kind, call.param(idParam), emails);
        return success();
    });
    // The last part is the id of the membership record, not the user's id, so an invitation
    // without an account can be withdrawn too.
    routes.add("DELETE", one + u"/permissions/{memberId}"_s, Guard::User,
               [kind, idParam](const RestCall &call) {
                   call.store.teams().removeMember(call.userId, kind, call.param(idParam),
                                                   call.param(u"memberId"_s));
                   return success();
               });
}

} // namespace

void installTeamRoutes(RestRoutes &routes)
{
    installTeam(routes, TeamKind::Organization, u"organizations"_s, u"organization"_s);
    installTeam(routes, TeamKind::Group, u"groups"_s, u"group"_s);
    routes.add("DELETE", u"users/{uid}/groups/{groupId}"_s, Guard::User, [](const RestCall &call) {
        call.store.teams().deleteGroup(call.userId, call.param(u"groupId"_s));
        return success();
    });
}

} // namespace vesparo::local
