/*
 * Converts an organization upsert to and from JSON and to text.
 */
#include "data/models/request/upsert_organization_request/upsert_organization_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpsertOrganizationRequest UpsertOrganizationRequest::fromMap(const QJsonObject &map)
{
    // Only the id can stay unset after parsing; an absent name becomes an empty string and can't
    // be told from an empty one.
    return {json::optString(map, u"id"_s), json::optString(map, u"name"_s).value_or(QString())};
}

JsonMap UpsertOrganizationRequest::toMap() const { return {{u"id"_s, id}, {u"name"_s, name}}; }

QString UpsertOrganizationRequest::toString() const
{
    return textForm(u"UpsertOrganizationRequest", {{u"id", textOf(id)}, {u"name", textOf(name)}});
}

} // namespace vesparo
