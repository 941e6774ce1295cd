/*
 * Converts the levels of a received grant to and from JSON and to text, without checking them
 * against the known words.
 */
#include "data/models/response/access_response/access_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

AccessResponse AccessResponse::fromMap(const QJsonObject &map)
{
    // An absent level stays unset and doesn't become "none", so callers have to handle both cases.
    return {json::optString(map, u"document"_s), json::optString(map, u"report"_s),
            json::optString(map, u"contact"_s)};
}

JsonMap AccessResponse::toMap() const
{
    return {{u"document"_s, document}, {u"report"_s, report}, {u"contact"_s, contact}};
}

QString AccessResponse::toString() const
{
    return textForm(
        u"AccessResponse",
        {{u"document", textOf(document)}, {u"report", textOf(report)}, {u"contact", textOf(contact)}});
}

} // namespace vesparo
