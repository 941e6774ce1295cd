/*
 * Unwraps the organization from its one-key answer and wraps it again for JSON or text.
 */
#include "data/models/response/upsert_organization_response/upsert_organization_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpsertOrganizationResponse UpsertOrganizationResponse::fromMap(const QJsonObject &map)
{
    // Parsing of the nested object is left to OrganizationResponse::fromMap, so changes to its
    // fields do not touch this file.
    return {json::optRecord<OrganizationResponse>(map, u"organization"_s, &OrganizationResponse::fromMap)};
}

JsonMap UpsertOrganizationResponse::toMap() const { return {{u"organization"_s, organization}}; }

QString UpsertOrganizationResponse::toString() const
{
    return textForm(u"UpsertOrganizationResponse", {{u"organization", textOf(organization)}});
}

} // namespace vesparo
