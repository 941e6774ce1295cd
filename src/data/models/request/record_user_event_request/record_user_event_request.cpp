#include "data/models/request/record_user_event_request/record_user_event_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

RecordUserEventRequest RecordUserEventRequest::fromMap(const QJsonObject &map)
{
    const auto data = json::optObject(map, u"data"_s);
    return {json::optString(map, u"event"_s).value_or(QString()),
            json::optString(map, u"origin"_s).value_or(QString()),
            json::optString(map, u"path"_s).value_or(QString()),
            data ? std::optional(JsonMap::fromQJson(*data)) : std::nullopt};
}

JsonMap RecordUserEventRequest::toMap() const
{
    return {{u"event"_s, event}, {u"origin"_s, origin}, {u"path"_s, path}, {u"data"_s, data}};
}

QString RecordUserEventRequest::toString() const
{
    return textForm(u"RecordUserEventRequest", {{u"event", textOf(event)},
                                                {u"origin", textOf(origin)},
                                                {u"path", textOf(path)},
                                                {u"data", textOf(data)}});
}

bool RecordUserEventRequest::operator==(const RecordUserEventRequest &other) const
{
    return event == other.event && origin == other.origin && path == other.path &&
           (data ? other.data && data->toQJson() == other.data->toQJson() : !other.data);
}

} // namespace vesparo
