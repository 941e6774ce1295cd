/*
 * Converts referral codes and the history of referred people from their responses, and writes both
 * out as maps or text. Missing texts become empty in either type. The referral date is the one
 * field that can make a conversion fail, and both outputs write it in a form that keeps its zone.
 * Equality of history rows therefore leaves the date to a helper instead of QDateTime's own
 * operator.
 */
#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/get_referral_codes_response/referral_code_response.h"
#include "data/models/response/get_referral_history_response/referral_history_response.h"
#include "domain/entities/referral/referral_code.h"
#include "domain/entities/referral/referral_history.h"
#include "domain/entities/subscription/subscription.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReferralCode ReferralCode::fromResponse(const ReferralCodeResponse &r)
{
    return {r.organizationId.value_or(QString()), r.organizationName.value_or(QString()),
            r.code.value_or(QString())};
}

JsonMap ReferralCode::toMap() const
{
    return {{u"organization_id"_s, organizationId},
            {u"organization_name"_s, organizationName},
            {u"code"_s, code}};
}

QString ReferralCode::toString() const
{
    return textForm(
        u"ReferralCode",
        {{u"organizationId", organizationId}, {u"organizationName", organizationName}, {u"code", code}});
}

ReferralHistory ReferralHistory::fromResponse(const ReferralHistoryResponse &r)
{
    // Filled by position: five of the six fields are texts, so the compiler would not notice two
    // of them swapped.
    return {r.organizationId.value_or(QString()), r.organizationName.value_or(QString()),
            r.inviteeName.value_or(QString()),    dateOrEpoch(r.dateReferred, "date_referred"),
            r.status.value_or(QString()),         r.note.value_or(QString())};
}

JsonMap ReferralHistory::toMap() const
{
    return {{u"organization_id"_s, organizationId},
            {u"organization_name"_s, organizationName},
            {u"invitee_name"_s, inviteeName},
            {u"date_referred"_s, iso8601::toZoneKeepingString(dateReferred)},
            {u"status"_s, status},
            {u"note"_s, note}};
}

QString ReferralHistory::toString() const
{
    return textForm(u"ReferralHistory", {{u"organizationId", organizationId},
                                         {u"organizationName", organizationName},
                                         {u"inviteeName", inviteeName},
                                         {u"dateReferred", iso8601::toZoneKeepingString(dateReferred)},
                                         {u"status", status},
                                         {u"note", note}});
}

bool ReferralHistory::operator==(const ReferralHistory &o) const
{
    // QDateTime's == compares instants, so 12:00+02:00 and 10:00Z would be equal by it. As this
    // comparison is written out by hand, a new field must be added here too, which a defaulted
    // operator would take in by itself.
    return organizationId == o.organizationId && organizationName == o.organizationName &&
           inviteeName == o.inviteeName && sameDateTime(dateReferred, o.dateReferred) && status == o.status &&
           note == o.note;
}

} // namespace vesparo
