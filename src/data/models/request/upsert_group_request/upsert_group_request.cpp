/*
 * Converts a group upsert to and from JSON and to text.
 */
#include "data/models/request/upsert_group_request/upsert_group_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpsertGroupRequest UpsertGroupRequest::fromMap(const QJsonObject &map)
{
    // A missing id stays unset, which keeps a create a create, while a missing name turns into an
    // empty string.
    return {json::optString(map, u"id"_s), json::optString(map, u"name"_s).value_or(QString())};
}

JsonMap UpsertGroupRequest::toMap() const { return {{u"id"_s, id}, {u"name"_s, name}}; }

QString UpsertGroupRequest::toString() const
{
    return textForm(u"UpsertGroupRequest", {{u"id", textOf(id)}, {u"name", textOf(name)}});
}

} // namespace vesparo
