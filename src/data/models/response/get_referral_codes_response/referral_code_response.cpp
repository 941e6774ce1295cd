/*
 * Converts a referral code and its organization between JSON and typed members, and renders them
 * as text.
 */
#include "data/models/response/get_referral_codes_response/referral_code_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReferralCodeResponse ReferralCodeResponse::fromMap(const QJsonObject &map)
{
    // All three values have the same type, so only their order keeps them apart: id, name, code,
    // as declared in the struct. A swap would compile unnoticed.
    return {json::optString(map, u"organization_id"_s), json::optString(map, u"organization_name"_s),
            json::optString(map, u"code"_s)};
}

JsonMap ReferralCodeResponse::toMap() const
{
    return {{u"organization_id"_s, organizationId},
            {u"organization_name"_s, organizationName},
            {u"code"_s, code}};
}

QString ReferralCodeResponse::toString() const
{
    return textForm(u"ReferralCodeResponse", {{u"organizationId", textOf(organizationId)},
                                              {u"organizationName", textOf(organizationName)},
                                              {u"code", textOf(code)}});
}

} // namespace vesparo
