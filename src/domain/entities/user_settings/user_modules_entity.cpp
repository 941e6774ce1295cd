/*
 * Builds the set of feature switches from a raw JSON map or from a parsed response, and writes it
 * out as a map or a text. Both builders turn an absent value into false, so a feature opens only
 * on an explicit true. toMap uses the same keys that fromMap reads, so a new switch has to be
 * added to both as well as to fromResponse and toString.
 */
#include "domain/entities/user_settings/user_modules_entity.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UserModulesEntity UserModulesEntity::fromMap(const QJsonObject &map)
{
    auto on = [&map](const QString &key) { return json::optBool(map, key).value_or(false); };
    // Matched to the members by position: as they are all bool, a swapped pair would compile and
    // switch on the wrong feature.
    return {on(u"cases"_s),         on(u"documents"_s),    on(u"research"_s), on(u"groups"_s),
            on(u"organizations"_s), on(u"subscription"_s), on(u"referral"_s)};
}

UserModulesEntity UserModulesEntity::fromResponse(const ModulesResponse &r)
{
    return {r.cases.value_or(false),   r.documents.value_or(false),     r.research.value_or(false),
            r.groups.value_or(false),  r.organizations.value_or(false), r.subscription.value_or(false),
            r.referral.value_or(false)};
}

JsonMap UserModulesEntity::toMap() const
{
    return {{u"cases"_s, cases},      {u"documents"_s, documents},         {u"research"_s, research},
            {u"groups"_s, groups},    {u"organizations"_s, organizations}, {u"subscription"_s, subscription},
            {u"referral"_s, referral}};
}

QString UserModulesEntity::toString() const
{
    return textForm(u"UserModulesEntity", {{u"cases", textOf(cases)},
                                           {u"documents", textOf(documents)},
                                           {u"research", textOf(research)},
                                           {u"groups", textOf(groups)},
                                           {u"organizations", textOf(organizations)},
                                           {u"subscription", textOf(subscription)},
                                           {u"referral", textOf(referral)}});
}

} // namespace vesparo
