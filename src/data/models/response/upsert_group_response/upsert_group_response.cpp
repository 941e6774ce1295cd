/*
 * Unwraps the group from its one-key answer and wraps it again for JSON or text.
 */
#include "data/models/response/upsert_group_response/upsert_group_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UpsertGroupResponse UpsertGroupResponse::fromMap(const QJsonObject &map)
{
    // GroupResponse::fromMap parses the nested object; this level supplies only the key.
    return {json::optRecord<GroupResponse>(map, u"group"_s, &GroupResponse::fromMap)};
}

JsonMap UpsertGroupResponse::toMap() const { return {{u"group"_s, group}}; }

QString UpsertGroupResponse::toString() const
{
    return textForm(u"UpsertGroupResponse", {{u"group", textOf(group)}});
}

} // namespace vesparo
