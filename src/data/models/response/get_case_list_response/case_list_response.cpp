/*
 * Converts one entry of the case list between JSON, the struct and text. The permission is an
 * object of its own, so it is read by CasePermissionResponse::fromMap, which in turn reads the
 * access inside it.
 */
#include "data/models/response/get_case_list_response/case_list_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CaseListResponse CaseListResponse::fromMap(const QJsonObject &map)
{
    // Filled by position, with permission fifth, between name and date_created. The first four are
    // optional texts, so exchanging owner_id and organization_id would compile and put each id in
    // the wrong member.
    return {json::optString(map, u"id"_s),
            json::optString(map, u"owner_id"_s),
            json::optString(map, u"organization_id"_s),
            json::optString(map, u"name"_s),
            json::optRecord<CasePermissionResponse>(map, u"permission"_s, &CasePermissionResponse::fromMap),
            json::optString(map, u"date_created"_s),
            json::optString(map, u"date_updated"_s)};
}

JsonMap CaseListResponse::toMap() const
{
    return {{u"id"_s, id},
            {u"owner_id"_s, ownerId},
            {u"organization_id"_s, organizationId},
            {u"name"_s, name},
            {u"permission"_s, permission},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated}};
}

QString CaseListResponse::toString() const
{
    // Labels follow the member names, so organization_id prints as organizationId.
    return textForm(u"CaseListResponse", {{u"id", textOf(id)},
                                          {u"ownerId", textOf(ownerId)},
                                          {u"organizationId", textOf(organizationId)},
                                          {u"name", textOf(name)},
                                          {u"permission", textOf(permission)},
                                          {u"dateCreated", textOf(dateCreated)},
                                          {u"dateUpdated", textOf(dateUpdated)}});
}

} // namespace vesparo
