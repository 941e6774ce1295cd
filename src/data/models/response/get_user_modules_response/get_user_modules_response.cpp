/*
 * Converts the answer that wraps the module switches, leaving the switches themselves to
 * `ModulesResponse`.
 */
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetUserModulesResponse GetUserModulesResponse::fromMap(const QJsonObject &map)
{
    // The inner record is optional as a whole, apart from the seven optionals it holds.
    return {json::optRecord<ModulesResponse>(map, u"modules"_s, &ModulesResponse::fromMap)};
}

JsonMap GetUserModulesResponse::toMap() const { return {{u"modules"_s, modules}}; }

QString GetUserModulesResponse::toString() const
{
    return textForm(u"GetUserModulesResponse", {{u"modules", textOf(modules)}});
}

} // namespace vesparo
