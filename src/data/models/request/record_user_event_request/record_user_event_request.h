#pragma once

#include "core/json.h"

namespace vesparo {

// One usage event for the second interface. `data` goes out as the sender gave it, its values not turned
// into text.
struct RecordUserEventRequest {
    QString event{};
    QString origin{};
    QString path{};
    std::optional<JsonMap> data{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"event", &RecordUserEventRequest::event);
        f.field(u"origin", &RecordUserEventRequest::origin);
        f.field(u"path", &RecordUserEventRequest::path);
        f.field(u"data", &RecordUserEventRequest::data);
    }

    static RecordUserEventRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const RecordUserEventRequest &other) const;
};

} // namespace vesparo
