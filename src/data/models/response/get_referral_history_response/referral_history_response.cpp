/*
 * Converts one referral entry between JSON and typed members, and renders it as text. Values are
 * carried as plain texts, with no parsing of the date and no check of the status.
 */
#include "data/models/response/get_referral_history_response/referral_history_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReferralHistoryResponse ReferralHistoryResponse::fromMap(const QJsonObject &map)
{
    // Six values of one type fill the struct by position. Exchanging inviteeName and dateReferred,
    // for example, would compile and silently mix a name with a date.
    return {json::optString(map, u"organization_id"_s), json::optString(map, u"organization_name"_s),
            json::optString(map, u"invitee_name"_s),    json::optString(map, u"date_referred"_s),
            json::optString(map, u"status"_s),          json::optString(map, u"note"_s)};
}

JsonMap ReferralHistoryResponse::toMap() const
{
    // Each key names its member directly, so the struct's order does not decide which value goes
    // under which key.
    return {{u"organization_id"_s, organizationId},
            {u"organization_name"_s, organizationName},
            {u"invitee_name"_s, inviteeName},
            {u"date_referred"_s, dateReferred},
            {u"status"_s, status},
            {u"note"_s, note}};
}

QString ReferralHistoryResponse::toString() const
{
    return textForm(u"ReferralHistoryResponse", {{u"organizationId", textOf(organizationId)},
                                                 {u"organizationName", textOf(organizationName)},
                                                 {u"inviteeName", textOf(inviteeName)},
                                                 {u"dateReferred", textOf(dateReferred)},
                                                 {u"status", textOf(status)},
                                                 {u"note", textOf(note)}});
}

} // namespace vesparo
