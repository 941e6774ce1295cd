/*
 * Converts the answer that wraps one account record, leaving its fields to `UserSettingsResponse`.
 */
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetUserSettingsResponse GetUserSettingsResponse::fromMap(const QJsonObject &map)
{
    // The wire key is the singular `setting`, unlike the plural in the type names; `toMap` and
    // `describe` use the same spelling.
    return {json::optRecord<UserSettingsResponse>(map, u"setting"_s, &UserSettingsResponse::fromMap)};
}

JsonMap GetUserSettingsResponse::toMap() const { return {{u"setting"_s, setting}}; }

QString GetUserSettingsResponse::toString() const
{
    return textForm(u"GetUserSettingsResponse", {{u"setting", textOf(setting)}});
}

} // namespace vesparo
