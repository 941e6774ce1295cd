/*
 * Converts one organization membership between a JSON object, the record and a readable text.
 */
#include "data/models/response/get_organization_members_response/organization_member_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

OrganizationMemberResponse OrganizationMemberResponse::fromMap(const QJsonObject &map)
{
    // Placed by position in declaration order, reading each row left to right. All seven are
    // optional strings, so a swap of, say, status and email would compile and go unnoticed.
    return {json::optString(map, u"id"_s),     json::optString(map, u"user_id"_s),
            json::optString(map, u"name"_s),   json::optString(map, u"organization_id"_s),
            json::optString(map, u"status"_s), json::optString(map, u"email"_s),
            json::optString(map, u"role"_s)};
}

JsonMap OrganizationMemberResponse::toMap() const
{
    // Here each value is bound to its key, so the order in this list does not decide which field
    // is written where; the spelling of the keys must match fromMap.
    return {{u"id"_s, id},         {u"user_id"_s, userId},
            {u"name"_s, name},     {u"organization_id"_s, organizationId},
            {u"status"_s, status}, {u"email"_s, email},
            {u"role"_s, role}};
}

QString OrganizationMemberResponse::toString() const
{
    return textForm(u"OrganizationMemberResponse", {{u"id", textOf(id)},
                                                    {u"userId", textOf(userId)},
                                                    {u"name", textOf(name)},
                                                    {u"organizationId", textOf(organizationId)},
                                                    {u"status", textOf(status)},
                                                    {u"email", textOf(email)},
                                                    {u"role", textOf(role)}});
}

} // namespace vesparo
