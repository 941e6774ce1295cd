/*
 * Shapes the JSON that describes an account to the client. The settings come field by field from
 * the user record, while a profile is picked out of a free-form object by a fixed list of keys.
 */
#include "accounts/account_wire.h"

#include "rest/wire_shapes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

namespace {

// saveSignupProfile stores whatever keys it is given, so this list is what fixes the shape of a
// profile answer.
constexpr const char16_t *kProfileKeys[] = {u"id",
                                            u"user_id",
                                            u"behalf",
                                            u"website_visitor_id",
                                            u"website_visitor_ip",
                                            u"practicing",
                                            u"practice_area",
                                            u"volume",
                                            u"referrer",
                                            u"firm_name",
                                            u"user_name",
                                            u"firm_role",
                                            u"email",
                                            u"mobile",
                                            u"goal",
                                            u"case_first_name",
                                            u"case_last_name"};

} // namespace

// "id" is the id of the settings, not of the user, who appears as "owner_id". The sign-in phone is
// not sent: "mobile_number" is a separate field that updateSettings can change while the phone
// stays.
QJsonObject settings(const UserRecord &u)
{
    return {{u"id"_s, u.settingsId},
            {u"name"_s, orNull(u.name)},
            {u"mobile_number"_s, orNull(u.mobileNumber)},
            {u"email"_s, orNull(u.email)},
            {u"owner_id"_s, u.id},
            {u"plan"_s, orNull(u.plan)},
            {u"referrer"_s, orNull(u.referrer)},
            {u"website_visitor_id"_s, orNull(u.websiteVisitorId)},
            {u"website_visitor_ip"_s, orNull(u.websiteVisitorIp)},
            {u"status"_s, orNull(u.status)},
            {u"date_created"_s, iso(u.created)},
            {u"date_updated"_s, iso(u.updated)}};
}

QJsonObject profile(const QJsonObject &fields) { return texts(fields, kProfileKeys); }

} // namespace vesparo::local::wire
