/*
 * Converts the two credit counts between JSON, the record and a readable text.
 */
#include "data/models/response/get_credits_response/get_credits_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetCreditsResponse GetCreditsResponse::fromMap(const QJsonObject &map)
{
    // Both values have the same type and are placed by position, so available must come before
    // monthly, as in the struct.
    return {json::optInt(map, u"available_credits"_s), json::optInt(map, u"monthly_credits"_s)};
}

JsonMap GetCreditsResponse::toMap() const
{
    return {{u"available_credits"_s, availableCredits}, {u"monthly_credits"_s, monthlyCredits}};
}

QString GetCreditsResponse::toString() const
{
    return textForm(u"GetCreditsResponse", {{u"availableCredits", textOf(availableCredits)},
                                            {u"monthlyCredits", textOf(monthlyCredits)}});
}

} // namespace vesparo
