/*
 * Reads, writes and prints seven optional switches, one flat JSON key for each.
 */
#include "data/models/response/get_user_modules_response/modules_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ModulesResponse ModulesResponse::fromMap(const QJsonObject &map)
{
    // The values go in by position, row by row: `cases`, `documents`, `research`, `groups` and so
    // on, as declared. All seven have the same type, so a swapped pair compiles and silently
    // switches the wrong module.
    return {json::optBool(map, u"cases"_s),         json::optBool(map, u"documents"_s),
            json::optBool(map, u"research"_s),      json::optBool(map, u"groups"_s),
            json::optBool(map, u"organizations"_s), json::optBool(map, u"subscription"_s),
            json::optBool(map, u"referral"_s)};
}

JsonMap ModulesResponse::toMap() const
{
    // Each value stands beside its key here, so reordering the pairs cannot cross two switches as
    // it would in `fromMap`.
    return {{u"cases"_s, cases},      {u"documents"_s, documents},         {u"research"_s, research},
            {u"groups"_s, groups},    {u"organizations"_s, organizations}, {u"subscription"_s, subscription},
            {u"referral"_s, referral}};
}

QString ModulesResponse::toString() const
{
    return textForm(u"ModulesResponse", {{u"cases", textOf(cases)},
                                         {u"documents", textOf(documents)},
                                         {u"research", textOf(research)},
                                         {u"groups", textOf(groups)},
                                         {u"organizations", textOf(organizations)},
                                         {u"subscription", textOf(subscription)},
                                         {u"referral", textOf(referral)}});
}

} // namespace vesparo
