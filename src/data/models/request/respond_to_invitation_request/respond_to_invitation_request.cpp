/*
 * Reads, writes and prints the answer to an invitation, a single flag.
 */
#include "data/models/request/respond_to_invitation_request/respond_to_invitation_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

RespondToInvitationRequest RespondToInvitationRequest::fromMap(const QJsonObject &map)
{
    // A missing "accept" is read as false, so an incomplete object counts as declining, never as
    // accepting.
    return {json::optBool(map, u"accept"_s).value_or(false)};
}

JsonMap RespondToInvitationRequest::toMap() const { return {{u"accept"_s, accept}}; }

QString RespondToInvitationRequest::toString() const
{
    return textForm(u"RespondToInvitationRequest", {{u"accept", textOf(accept)}});
}

} // namespace vesparo
