/*
 * Converts the list of referral codes to and from JSON through ReferralCodeResponse.
 */
#include "data/models/response/get_referral_codes_response/get_referral_codes_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetReferralCodesResponse GetReferralCodesResponse::fromMap(const QJsonObject &map)
{
    // The member function passed in turns a list element's object into a typed record.
    return {json::optList<ReferralCodeResponse>(map, u"codes"_s, &ReferralCodeResponse::fromMap)};
}

JsonMap GetReferralCodesResponse::toMap() const { return {{u"codes"_s, codes}}; }

QString GetReferralCodesResponse::toString() const
{
    return textForm(u"GetReferralCodesResponse", {{u"codes", textOf(codes)}});
}

} // namespace vesparo
