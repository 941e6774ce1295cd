/*
 * Turns an invitation response into the app's own record, and writes that record out as a map or
 * as text. Missing texts become empty, while the expiry date goes through a stricter check.
 */
#include "domain/entities/invitation/invitation_entity.h"

#include "core/iso8601.h"
#include "core/text_form.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

InvitationEntity InvitationEntity::fromResponse(const InvitationResponse &r)
{
    QDateTime expires = QDateTime::fromSecsSinceEpoch(0); // local time
    if (r.dateExpired) {
        // Absent and unreadable are told apart: an absent date keeps the epoch set above, while a
        // text such as "soon" throws with that text in the message, and no entity is made.
        const auto parsed = iso8601::parse(*r.dateExpired);
        if (!parsed)
            throw std::invalid_argument("date_expired is not an ISO-8601 date: " +
                                        r.dateExpired->toStdString());
        expires = *parsed;
    }
    return {r.invitationId.value_or(QString()), r.id.value_or(QString()), r.name.value_or(QString()),
            expires};
}

JsonMap InvitationEntity::toMap() const
{
    return {{u"invitation_id"_s, invitationId},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"date_expired"_s, iso8601::toLocalString(dateExpired)}};
}

QString InvitationEntity::toString() const
{
    return textForm(u"InvitationEntity", {{u"invitationId", invitationId},
                                          {u"id", id},
                                          {u"name", name},
                                          {u"dateExpired", iso8601::toLocalString(dateExpired)}});
}

} // namespace vesparo
