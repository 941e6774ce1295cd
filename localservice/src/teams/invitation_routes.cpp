/*
 * Maps the invitation requests onto the invitation store. A signed-in user lists and answers
 * invitations, while a token can be looked up without a user and later tied to the caller's
 * account. Acquiring only makes the invitation the user's own; it still has to be answered through
 * the respond route.
 */
#include "rest/rest_routes.h"
#include "teams/invitation_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

void installInvitationRoutes(RestRoutes &routes)
{
    routes.add("GET", u"users/{uid}/invitations"_s, Guard::User,
               [](const RestCall &call) { return call.store.invitations().invitations(call.userId); });
    routes.add(
        "POST", u"users/{uid}/invitations/{invitationId}/respond"_s, Guard::User, [](const RestCall &call) {
            const auto accept = call.body().value(u"accept"_s);
            // A missing or non-boolean value would read as false in toBool(), and that would
            // decline the invitation and delete its record.
            if (!accept.isBool())
                throw ServiceError(400, u"\"accept\" must be true or false"_s);
            call.store.invitations().respond(call.userId, call.param(u"invitationId"_s), accept.toBool());
            return success();
        });

    // An invitation link resolves without an account, and is acquired once its invitee has signed in.
    routes.add("GET", u"invitation/token/{token}"_s, Guard::Open, [](const RestCall &call) {
        const auto &invitations = call.store.invitations();
        const auto *link = invitations.shareLink(call.param(u"token"_s));
        if (!link)
            throw ServiceError(404, u"Invitation not found"_s);
        // The "id" here is that of the pending membership or grant, the one the respond route
        // takes in its path, not the token.
        return QJsonObject{{u"id"_s, link->inviteId},
                           {u"owner_id"_s, link->inviterId},
                           {u"entity_type"_s, link->entityType},
                           {u"entity_id"_s, link->entityId},
                           {u"entity_name"_s, invitations.entityName(*link)},
                           {u"email"_s, link->email}};
    });
    routes.add("POST", u"users/{uid}/invitations/acquire"_s, Guard::User, [](const RestCall &call) {
        // Failure is returned as a normal reply with a status instead of thrown. A missing token
        // reads as an empty string and fails too, since addShareLink never stores an empty one.
        if (!call.store.invitations().acquire(call.userId, call.body().value(u"token"_s).toString()))
            return QJsonObject{{u"status"_s, u"failed"_s},
                               {u"error"_s, u"The invitation cannot be acquired"_s}};
        return success();
    });
}

} // namespace vesparo::local
