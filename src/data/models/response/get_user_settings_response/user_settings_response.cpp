/*
 * Converts the account record between a flat JSON object and twelve optional texts, and renders it
 * as text. `fromMap` fills the struct by position, while `toMap` and `toString` name each field,
 * so a new field has to be placed with more care in the first than in the other two.
 */
#include "data/models/response/get_user_settings_response/user_settings_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UserSettingsResponse UserSettingsResponse::fromMap(const QJsonObject &map)
{
    // The order here must be the declaration order in the header. All twelve values are optional
    // strings, so the compiler cannot notice a swap: exchanging the `id` and `owner_id` lines
    // would give each field the other's value. A line left out would shift the later values up by
    // one and leave `dateUpdated` empty.
    return {json::optString(map, u"id"_s),
            json::optString(map, u"name"_s),
            json::optString(map, u"mobile_number"_s),
            json::optString(map, u"email"_s),
            json::optString(map, u"owner_id"_s),
            json::optString(map, u"plan"_s),
            json::optString(map, u"referrer"_s),
            json::optString(map, u"website_visitor_id"_s),
            json::optString(map, u"website_visitor_ip"_s),
            json::optString(map, u"status"_s),
            json::optString(map, u"date_created"_s),
            json::optString(map, u"date_updated"_s)};
}

JsonMap UserSettingsResponse::toMap() const
{
    // The keys are the snake_case wire names and must match those in `fromMap`, or a record
    // written and read back loses the field.
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"mobile_number"_s, mobileNumber},
            {u"email"_s, email},
            {u"owner_id"_s, ownerId},
            {u"plan"_s, plan},
            {u"referrer"_s, referrer},
            {u"website_visitor_id"_s, websiteVisitorId},
            {u"website_visitor_ip"_s, websiteVisitorIp},
            {u"status"_s, status},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated}};
}

QString UserSettingsResponse::toString() const
{
    // The labels are the C++ member names, such as `mobileNumber` for the wire key
    // `mobile_number`, so this text does not serve as input for `fromMap`.
    return textForm(u"UserSettingsResponse", {{u"id", textOf(id)},
                                              {u"name", textOf(name)},
                                              {u"mobileNumber", textOf(mobileNumber)},
                                              {u"email", textOf(email)},
                                              {u"ownerId", textOf(ownerId)},
                                              {u"plan", textOf(plan)},
                                              {u"referrer", textOf(referrer)},
                                              {u"websiteVisitorId", textOf(websiteVisitorId)},
                                              {u"websiteVisitorIp", textOf(websiteVisitorIp)},
                                              {u"status", textOf(status)},
                                              {u"dateCreated", textOf(dateCreated)},
                                              {u"dateUpdated", textOf(dateUpdated)}});
}

} // namespace vesparo
