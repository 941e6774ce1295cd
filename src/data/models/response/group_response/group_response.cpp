/*
 * Converts one group between a JSON object and its struct, and renders it as text.
 */
#include "data/models/response/group_response/group_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GroupResponse GroupResponse::fromMap(const QJsonObject &map)
{
    // Three optional strings filled by position: keep `id`, `name`, `user_role` in the declared
    // order, as a swap would compile.
    return {json::optString(map, u"id"_s), json::optString(map, u"name"_s),
            json::optString(map, u"user_role"_s)};
}

JsonMap GroupResponse::toMap() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"user_role"_s, userRole}};
}

QString GroupResponse::toString() const
{
    return textForm(u"GroupResponse",
                    {{u"id", textOf(id)}, {u"name", textOf(name)}, {u"userRole", textOf(userRole)}});
}

} // namespace vesparo
