/*
 * Converts one organization between a JSON object and its struct, and renders it as text.
 */
#include "data/models/response/organization_response/organization_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

OrganizationResponse OrganizationResponse::fromMap(const QJsonObject &map)
{
    // Three optional strings filled by position, so `id`, `name`, `user_role` must keep the
    // declared order; the compiler would accept any other.
    return {json::optString(map, u"id"_s), json::optString(map, u"name"_s),
            json::optString(map, u"user_role"_s)};
}

JsonMap OrganizationResponse::toMap() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"user_role"_s, userRole}};
}

QString OrganizationResponse::toString() const
{
    return textForm(u"OrganizationResponse",
                    {{u"id", textOf(id)}, {u"name", textOf(name)}, {u"userRole", textOf(userRole)}});
}

} // namespace vesparo
