/*
 * Maps the HTTP routes for cases and their sharing onto the case store. Each handler reads path
 * parameters and the JSON body, calls the store with the calling user's id and turns the result
 * into wire JSON. The rules on who may see or change a case lie in the store, whose ServiceError
 * exceptions pass through the handlers. Sharing has two parallel sets of routes, one for a single
 * case and one for all cases of the user.
 */
#include "accounts/account_store.h"
#include "cases/case_store.h"
#include "cases/case_wire.h"
#include "rest/rest_routes.h"
#include "rest/wire_shapes.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QJsonObject sheet(const QJsonObject &body, const QString &key)
{
    // A missing or null sheet becomes an empty object, which saveCase later completes with an id
    // and an owner; a string, number or list gives 400.
    const auto value = body.value(key);
    if (!value.isObject() && !value.isNull() && !value.isUndefined())
        throw ServiceError(400, u"\""_s + key + u"\" must be an object"_s);
    return value.toObject();
}

QJsonArray listOrNone(const QJsonObject &body, const QString &key)
{
    // A missing or null list counts as empty, so a request may carry only "groups" or only
    // "users".
    const auto value = body.value(key);
    if (!value.isArray() && !value.isNull() && !value.isUndefined())
        throw ServiceError(400, u"\""_s + key + u"\" must be a list"_s);
    return value.toArray();
}

QJsonObject caseAnswer(const CaseRecord &record)
{
    return {{u"case"_s, wire::caseRecord(record)}, {u"status"_s, u"success"_s}};
}

QJsonObject groupGrant(const ServiceStore &store, const QString &id, const QString &groupId,
                       const Access &access)
{
    return {{u"id"_s, id},
            {u"group_id"_s, groupId},
            {u"name"_s, store.teams().teamName(TeamKind::Group, groupId)},
            {u"access"_s, wire::access(access)}};
}

QJsonObject userGrant(const ServiceStore &store, const CaseGrant &g)
{
    // An invitation to an address without an account has no user to look up, so its name is sent
    // as null and the e-mail address identifies it.
    const auto *user = store.accounts().findUser(g.userId);
    return {{u"id"_s, g.id},
            {u"user_id"_s, wire::orNull(g.userId)},
            {u"name"_s, user ? wire::orNull(user->name) : QJsonValue()},
            {u"email"_s, g.email},
            {u"status"_s, g.active ? u"active"_s : u"pending"_s},
            {u"access"_s, wire::access(g.access)}};
}

} // namespace

void installCaseRoutes(RestRoutes &routes)
{
    // The list is already serialized by caseListJson, so it goes out through addRaw as a finished
    // response instead of a QJsonObject. std::as_const selects the const side of the store for
    // this read.
    routes.addRaw("GET", u"users/{uid}/cases"_s, Guard::User, [](const RestCall &call) {
        return HttpResponse::json(
            200, wire::caseListJson(std::as_const(call.store).cases().caseList(call.userId)));
    });
    // Serves both creating and saving: an empty id makes saveCase create a case, any other id must
    // name a case the user may write. The owner is not read from the body; saveCase sets it for a
    // new case and keeps it for a stored one.
    routes.add("POST", u"users/{uid}/case"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        CaseRecord record;
        record.id = body.value(u"id"_s).toString();
        record.name = body.value(u"name"_s).toString().trimmed();
        record.organizationId = body.value(u"organization_id"_s).toString();
        record.dateCreated = body.value(u"date_created"_s).toString();
        record.dateUpdated = body.value(u"date_updated"_s).toString();
        record.contact = sheet(body, u"contact"_s);
        record.contactSpouse = sheet(body, u"contact_spouse"_s);
        // The name was trimmed above, so one made of spaces only is refused as well.
        if (record.name.isEmpty())
            throw ServiceError(400, u"A case name is required"_s);
        return caseAnswer(call.store.cases().saveCase(call.userId, std::move(record)));
    });
    routes.add("GET", u"users/{uid}/case/{caseId}"_s, Guard::User, [](const RestCall &call) {
        const QString caseId = call.param(u"caseId"_s);
        const auto &cases = std::as_const(call.store).cases();
        // permission() is empty for an unknown case as well as for one the user has no hold on, so
        // both answer 404 alike. It also guarantees that findCase below returns a record to
        // dereference.
        if (!cases.permission(call.userId, caseId))
            throw ServiceError(404, u"Case not found"_s);
        return caseAnswer(*cases.findCase(caseId));
    });
    routes.add("DELETE", u"users/{uid}/case/{caseId}"_s, Guard::User, [](const RestCall &call) {
        call.store.cases().deleteCase(call.userId, call.param(u"caseId"_s));
        return success();
    });

    routes.add("GET", u"users/{uid}/case/{caseId}/permissions"_s, Guard::User, [](const RestCall &call) {
        QJsonArray groups, users;
        // Anyone with a hold on the case gets the whole list, pending invitations included;
        // grants() answers 404 to others.
        for (const auto *g : call.store.cases().grants(call.userId, call.param(u"caseId"_s))) {
            if (g->isGroup())
                groups.append(groupGrant(call.store, g->id, g->groupId, g->access));
            else
                users.append(userGrant(call.store, *g));
        }
        return QJsonObject{{u"groups"_s, groups}, {u"users"_s, users}};
    });
    routes.add("POST", u"users/{uid}/case/{caseId}/permissions"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        // Ownership is checked before the lists are read, so a request with empty lists is refused
        // for a non-owner too.
        const QString caseId = call.store.cases().ownedCase(call.userId, call.param(u"caseId"_s)).id;
        for (const auto &v : listOrNone(body, u"groups"_s)) {
            const auto g = v.toObject();
            call.store.cases().shareCaseWithGroup(call.userId, caseId, g.value(u"group_id"_s).toString(),
                                                  wire::accessFrom(g.value(u"access"_s)));
        }
        for (const auto &v : listOrNone(body, u"users"_s)) {
            const auto u = v.toObject();
            QString email = u.value(u"email"_s).toString();
            // An entry may name the user by id instead of by address. The id is translated to the
            // account's e-mail, since shareCaseWithUser works by address; an unknown id leaves the
            // address empty.
            if (email.isEmpty()) {
                if (const auto *user = call.store.accounts().findUser(u.value(u"user_id"_s).toString()))
                    email = user->email;
            }
            call.store.cases().shareCaseWithUser(call.userId, caseId, email,
                                                 wire::accessFrom(u.value(u"access"_s)));
        }
        return success();
    });
    routes.add("POST", u"users/{uid}/case/{caseId}/permissions/{permissionId}"_s, Guard::User,
               [](const RestCall &call) {
                   call.store.cases().updateGrant(call.userId, call.param(u"caseId"_s),
                                                  call.param(u"permissionId"_s),
                                                  wire::accessFrom(call.body().value(u"access"_s)));
                   return success();
               });
    // Serves the owner who withdraws a grant and also the user who leaves a case by naming the
    // permission held on it; removeGrant tells the two apart.
    routes.add("DELETE", u"users/{uid}/case/{caseId}/permissions/{permissionId}"_s, Guard::User,
               [](const RestCall &call) {
                   call.store.cases().removeGrant(call.userId, call.param(u"caseId"_s),
                                                  call.param(u"permissionId"_s));
                   return success();
               });

    // Every case of the user shared with a group at once.
    routes.add("GET", u"users/{uid}/cases/permissions"_s, Guard::User, [](const RestCall &call) {
        QJsonArray groups;
        for (const auto *g : call.store.cases().allCasesGrants(call.userId))
            groups.append(groupGrant(call.store, g->id, g->groupId, g->access));
        // All-cases grants go to groups only, so "users" is always empty here and merely keeps the
        // shape of the single-case answer.
        return QJsonObject{{u"groups"_s, groups}, {u"users"_s, QJsonArray()}};
    });
    routes.add("POST", u"users/{uid}/cases/permissions"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        // Checked before the loop, so a request that names users is refused before any group is
        // granted access.
        if (!listOrNone(body, u"users"_s).isEmpty())
            throw ServiceError(400, u"All cases can be shared with groups only"_s);
        for (const auto &v : listOrNone(body, u"groups"_s)) {
            // Sharing with a group that already has an all-cases grant from this user replaces its
            // access, so sending the same list again adds no second grant.
            const auto g = v.toObject();
            call.store.cases().shareAllCases(call.userId, g.value(u"group_id"_s).toString(),
                                             wire::accessFrom(g.value(u"access"_s)));
        }
        return success();
    });
    routes.add("POST", u"users/{uid}/cases/permissions/{permissionId}"_s, Guard::User,
               [](const RestCall &call) {
                   // The path has no case id, so the store finds the grant by its own id and
                   // checks that it belongs to the calling user.
                   call.store.cases().updateAllCasesGrant(call.userId, call.param(u"permissionId"_s),
                                                          wire::accessFrom(call.body().value(u"access"_s)));
                   return success();
               });
    routes.add("DELETE", u"users/{uid}/cases/permissions/{permissionId}"_s, Guard::User,
               [](const RestCall &call) {
                   call.store.cases().removeAllCasesGrant(call.userId, call.param(u"permissionId"_s));
                   return success();
               });
}

} // namespace vesparo::local
