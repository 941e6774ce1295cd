#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// The body of the DELETE of one section, keyed by its header.
struct DeleteReportMarkdownSectionRequest {
    QString header;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"header", &DeleteReportMarkdownSectionRequest::header);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const DeleteReportMarkdownSectionRequest &) const = default;
};

} // namespace vesparo
