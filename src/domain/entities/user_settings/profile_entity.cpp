/*
 * Converts the sign-up profile between its wire payload, a JSON map and a readable text.
 * fromPayload flattens the optional texts to plain strings, so from then on a missing value and an
 * empty one look alike. toMap writes the fields under snake_case keys, while toString lists them
 * under their member names. The header's fromMap goes through the payload's own parser first, so
 * that parser decides which inputs fail.
 */
#include "domain/entities/user_settings/profile_entity.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ProfileEntity ProfileEntity::fromPayload(const SignupProfilePayload &p)
{
    // An absent value becomes a null QString, which compares equal to "", so the defaulted
    // operator== sees no difference between absent and empty.
    const auto text = [](const std::optional<QString> &v) { return v.value_or(QString()); };
    // The values are matched to the members by position, so this order must follow the header's.
    // As the members are all QString, a swapped pair would still compile and, for example, put the
    // firm name into userName.
    return {text(p.id),
            text(p.userId),
            text(p.behalf),
            text(p.websiteVisitorId),
            text(p.websiteVisitorIp),
            text(p.practicing),
            text(p.practiceArea),
            text(p.volume),
            text(p.referrer),
            text(p.firmName),
            text(p.userName),
            text(p.firmRole),
            text(p.email),
            text(p.mobile),
            text(p.goal),
            text(p.caseFirstName),
            text(p.caseLastName)};
}

JsonMap ProfileEntity::toMap() const
{
    // No key is left out for an empty field: a profile without a mobile number still gets a
    // "mobile" entry.
    return {{u"id"_s, id},
            {u"user_id"_s, userId},
            {u"behalf"_s, behalf},
            {u"website_visitor_id"_s, websiteVisitorId},
            {u"website_visitor_ip"_s, websiteVisitorIp},
            {u"practicing"_s, practicing},
            {u"practice_area"_s, practiceArea},
            {u"volume"_s, volume},
            {u"referrer"_s, referrer},
            {u"firm_name"_s, firmName},
            {u"user_name"_s, userName},
            {u"firm_role"_s, firmRole},
            {u"email"_s, email},
            {u"mobile"_s, mobile},
            {u"goal"_s, goal},
            {u"case_first_name"_s, caseFirstName},
            {u"case_last_name"_s, caseLastName}};
}

QString ProfileEntity::toString() const
{
    // The labels differ from the wire keys ("userId" here, "user_id" in toMap), so this text is
    // for reading and not for parsing back.
    return textForm(u"ProfileEntity", {{u"id", id},
                                       {u"userId", userId},
                                       {u"behalf", behalf},
                                       {u"websiteVisitorId", websiteVisitorId},
                                       {u"websiteVisitorIp", websiteVisitorIp},
                                       {u"practicing", practicing},
                                       {u"practiceArea", practiceArea},
                                       {u"volume", volume},
                                       {u"referrer", referrer},
                                       {u"firmName", firmName},
                                       {u"userName", userName},
                                       {u"firmRole", firmRole},
                                       {u"email", email},
                                       {u"mobile", mobile},
                                       {u"goal", goal},
                                       {u"caseFirstName", caseFirstName},
                                       {u"caseLastName", caseLastName}});
}

} // namespace vesparo
