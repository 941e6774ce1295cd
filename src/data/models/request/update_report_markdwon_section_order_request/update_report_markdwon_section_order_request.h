#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// One entry of a section order.
struct MarkdownSectionOrderRequest {
    QString header;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"header", &MarkdownSectionOrderRequest::header);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const MarkdownSectionOrderRequest &) const = default;
};

// A report's section order. The name is the service's own spelling.
struct UpdateReportMarkdwonSectionOrderRequest {
    QList<MarkdownSectionOrderRequest> markdown;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"markdown", &UpdateReportMarkdwonSectionOrderRequest::markdown);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateReportMarkdwonSectionOrderRequest &) const = default;
};

} // namespace vesparo
