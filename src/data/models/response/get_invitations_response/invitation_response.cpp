/*
 * Converts one invitation between a JSON object, the record and a readable text.
 */
#include "data/models/response/get_invitations_response/invitation_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

InvitationResponse InvitationResponse::fromMap(const QJsonObject &map)
{
    // Positional, and all four are optional strings: "invitation_id" must come before "id", as the
    // first names the invitation and the second its target. Swapping them would still compile.
    return {json::optString(map, u"invitation_id"_s), json::optString(map, u"id"_s),
            json::optString(map, u"name"_s), json::optString(map, u"date_expired"_s)};
}

JsonMap InvitationResponse::toMap() const
{
    return {{u"invitation_id"_s, invitationId},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"date_expired"_s, dateExpired}};
}

QString InvitationResponse::toString() const
{
    return textForm(u"InvitationResponse", {{u"invitationId", textOf(invitationId)},
                                            {u"id", textOf(id)},
                                            {u"name", textOf(name)},
                                            {u"dateExpired", textOf(dateExpired)}});
}

} // namespace vesparo
