/*
 * Converts the body of a permission change to and from JSON and to text, leaving the levels
 * themselves to AccessRequest.
 */
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpdateCasePermissionRequest UpdateCasePermissionRequest::fromMap(const QJsonObject &map)
{
    // Without an `access` object an empty one is parsed, so AccessRequest::fromMap still decides
    // what the absent levels become.
    return {AccessRequest::fromMap(json::optObject(map, u"access"_s).value_or(QJsonObject()))};
}

JsonMap UpdateCasePermissionRequest::toMap() const { return {{u"access"_s, access}}; }

QString UpdateCasePermissionRequest::toString() const
{
    return textForm(u"UpdateCasePermissionRequest", {{u"access", textOf(access)}});
}

} // namespace vesparo
