/*
 * Reads a grant from JSON and writes it back, leaving the nested access object to AccessResponse.
 */
#include "data/models/response/get_case_list_response/case_permission_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CasePermissionResponse CasePermissionResponse::fromMap(const QJsonObject &map)
{
    // An access without a value means no access object was read, which differs from one whose
    // members are empty.
    return {json::optString(map, u"id"_s), json::optString(map, u"type"_s),
            json::optRecord<AccessResponse>(map, u"access"_s, &AccessResponse::fromMap)};
}

JsonMap CasePermissionResponse::toMap() const
{
    return {{u"id"_s, id}, {u"type"_s, type}, {u"access"_s, access}};
}

QString CasePermissionResponse::toString() const
{
    return textForm(u"CasePermissionResponse",
                    {{u"id", textOf(id)}, {u"type", textOf(type)}, {u"access", textOf(access)}});
}

} // namespace vesparo
