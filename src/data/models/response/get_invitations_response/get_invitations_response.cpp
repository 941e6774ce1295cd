/*
 * Converts three lists of invitations between JSON, the record and a readable text; the lists
 * share one element type.
 */
#include "data/models/response/get_invitations_response/get_invitations_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetInvitationsResponse GetInvitationsResponse::fromMap(const QJsonObject &map)
{
    // Only the key and the position tell the kinds apart: the order must stay groups,
    // organizations, cases, or invitations would silently land under the wrong kind.
    return {json::optList<InvitationResponse>(map, u"groups"_s, &InvitationResponse::fromMap),
            json::optList<InvitationResponse>(map, u"organizations"_s, &InvitationResponse::fromMap),
            json::optList<InvitationResponse>(map, u"cases"_s, &InvitationResponse::fromMap)};
}

JsonMap GetInvitationsResponse::toMap() const
{
    return {{u"groups"_s, groups}, {u"organizations"_s, organizations}, {u"cases"_s, cases}};
}

QString GetInvitationsResponse::toString() const
{
    return textForm(
        u"GetInvitationsResponse",
        {{u"groups", textOf(groups)}, {u"organizations", textOf(organizations)}, {u"cases", textOf(cases)}});
}

} // namespace vesparo
