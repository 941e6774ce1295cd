/*
 * Reads, writes and prints the account settings. When absent, the first four texts fall back to an
 * empty string, while the referrer and visitor fields stay unset.
 */
#include "data/models/request/update_user_settings_request/update_user_settings_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpdateUserSettingsRequest UpdateUserSettingsRequest::fromMap(const QJsonObject &map)
{
    // The values are positional and follow the member order in the header. The first four share
    // one type and so do the last three, so a swap within either group would compile and fill the
    // wrong members.
    return {json::optString(map, u"owner_id"_s).value_or(QString()),
            json::optString(map, u"name"_s).value_or(QString()),
            json::optString(map, u"mobile_number"_s).value_or(QString()),
            json::optString(map, u"email"_s).value_or(QString()),
            json::optString(map, u"referrer"_s),
            json::optString(map, u"website_visitor_id"_s),
            json::optString(map, u"website_visitor_ip"_s)};
}

JsonMap UpdateUserSettingsRequest::toMap() const
{
    // Only this map lowercases the email; the member itself, toString() and operator== keep the
    // case as typed. Two requests that differ only in that case compare unequal yet write the same
    // map.
    return {{u"owner_id"_s, ownerId},
            {u"name"_s, name},
            {u"mobile_number"_s, mobileNumber},
            {u"email"_s, email.toLower()},
            {u"referrer"_s, referrer},
            {u"website_visitor_id"_s, websiteVisitorId},
            {u"website_visitor_ip"_s, websiteVisitorIp}};
}

QString UpdateUserSettingsRequest::toString() const
{
    return textForm(u"UpdateUserSettingsRequest", {{u"ownerId", textOf(ownerId)},
                                                   {u"name", textOf(name)},
                                                   {u"mobileNumber", textOf(mobileNumber)},
                                                   {u"email", textOf(email)},
                                                   {u"referrer", textOf(referrer)},
                                                   {u"websiteVisitorId", textOf(websiteVisitorId)},
                                                   {u"websiteVisitorIp", textOf(websiteVisitorIp)}});
}

} // namespace vesparo
