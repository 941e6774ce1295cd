/*
 * Turns the envelope from a QJsonObject into a struct, and the struct back into wire JSON or a
 * readable text.
 */
#include "data/models/response/standard_response/standard_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

StandardResponse StandardResponse::fromMap(const QJsonObject &map)
{
    // The braces fill the members by position, so these values must keep the declaration order
    // data, error, ok. When optObject() finds nothing, `data` becomes an empty object.
    return {json::optObject(map, u"data"_s).value_or(QJsonObject{}), json::optString(map, u"error"_s),
            json::optBool(map, u"ok"_s)};
}

JsonMap StandardResponse::toMap() const
{
    return {{u"data"_s, JsonMap::fromQJson(data)}, {u"error"_s, error}, {u"ok"_s, ok}};
}

QString StandardResponse::toString() const
{
    return textForm(u"StandardResponse", {{u"data", QString::fromUtf8(JsonMap::fromQJson(data).toJson())},
                                          {u"error", textOf(error)},
                                          {u"ok", textOf(ok)}});
}

} // namespace vesparo
