#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// Creates or regenerates a custom template from the user's instruction text.
struct CreateReportTemplateRequest {
    QString reportType;
    QString request;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"report_type", &CreateReportTemplateRequest::reportType);
        f.field(u"request", &CreateReportTemplateRequest::request);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateReportTemplateRequest &) const = default;
};

} // namespace vesparo
