/*
 * Reads a socket frame from a QJsonObject, and writes it back as wire JSON or a readable text.
 */
#include "data/models/response/tallix_ai_response/tallix_ai_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

TallixAiResponse TallixAiResponse::fromMap(const QJsonObject &map)
{
    // Values go in by position and must follow the member order. The nested object is parsed by
    // handing its own fromMap to optRecord().
    return {json::optRecord<TallixResponsePayload>(map, u"payload"_s, &TallixResponsePayload::fromMap),
            json::optString(map, u"timestamp"_s), json::optBool(map, u"is_final"_s),
            json::optString(map, u"status"_s)};
}

JsonMap TallixAiResponse::toMap() const
{
    return {{u"payload"_s, JsonValue(payload)},
            {u"timestamp"_s, timestamp},
            {u"is_final"_s, isFinal},
            {u"status"_s, status}};
}

QString TallixAiResponse::toString() const
{
    // The text names the member isFinal, whereas the wire key is is_final; text from here does not
    // read back as JSON.
    return textForm(u"TallixAiResponse", {{u"payload", textOf(payload)},
                                          {u"timestamp", textOf(timestamp)},
                                          {u"isFinal", textOf(isFinal)},
                                          {u"status", textOf(status)}});
}

} // namespace vesparo
