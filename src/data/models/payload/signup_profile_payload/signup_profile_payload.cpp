#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

SignupProfilePayload SignupProfilePayload::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"id"_s),
            json::optString(map, u"user_id"_s),
            json::optString(map, u"behalf"_s),
            json::optString(map, u"website_visitor_id"_s),
            json::optString(map, u"website_visitor_ip"_s),
            json::optString(map, u"practicing"_s),
            json::optString(map, u"practice_area"_s),
            json::optString(map, u"volume"_s),
            json::optString(map, u"referrer"_s),
            json::optString(map, u"firm_name"_s),
            json::optString(map, u"user_name"_s),
            json::optString(map, u"firm_role"_s),
            json::optString(map, u"email"_s),
            json::optString(map, u"mobile"_s),
            json::optString(map, u"goal"_s),
            json::optString(map, u"case_first_name"_s),
            json::optString(map, u"case_last_name"_s)};
}

SignupProfilePayload SignupProfilePayload::copyWith(const Changes &changes) const
{
    auto copy = *this;
    const auto apply = [](std::optional<QString> &field,
                          const std::optional<std::optional<QString>> &change) {
        if (change)
            field = *change;
    };
    apply(copy.userId, changes.userId);
    apply(copy.websiteVisitorId, changes.websiteVisitorId);
    apply(copy.practicing, changes.practicing);
    apply(copy.volume, changes.volume);
    apply(copy.referrer, changes.referrer);
    apply(copy.firmName, changes.firmName);
    apply(copy.userName, changes.userName);
    apply(copy.email, changes.email);
    apply(copy.mobile, changes.mobile);
    apply(copy.caseFirstName, changes.caseFirstName);
    apply(copy.caseLastName, changes.caseLastName);
    return copy;
}

JsonMap SignupProfilePayload::toMap() const
{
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

QString SignupProfilePayload::toString() const
{
    return textForm(u"SignupProfilePayload", {{u"id", textOf(id)},
                                              {u"userId", textOf(userId)},
                                              {u"behalf", textOf(behalf)},
                                              {u"websiteVisitorId", textOf(websiteVisitorId)},
                                              {u"websiteVisitorIp", textOf(websiteVisitorIp)},
                                              {u"practicing", textOf(practicing)},
                                              {u"practiceArea", textOf(practiceArea)},
                                              {u"volume", textOf(volume)},
                                              {u"referrer", textOf(referrer)},
                                              {u"firmName", textOf(firmName)},
                                              {u"userName", textOf(userName)},
                                              {u"firmRole", textOf(firmRole)},
                                              {u"email", textOf(email)},
                                              {u"mobile", textOf(mobile)},
                                              {u"goal", textOf(goal)},
                                              {u"caseFirstName", textOf(caseFirstName)},
                                              {u"caseLastName", textOf(caseLastName)}});
}

} // namespace vesparo
