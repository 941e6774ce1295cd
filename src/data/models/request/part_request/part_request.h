#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// One stored part of an upload, as the completion lists it.
struct PartRequest {
    qint64 partNumber = 0;
    QString etag;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"part_number", &PartRequest::partNumber);
        f.field(u"etag", &PartRequest::etag);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const PartRequest &) const = default;
};

} // namespace vesparo
