#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

struct GetReportTemplateResponse;

// A template a report is built from. The answer's stamps, author and body are not carried over.
struct ReportTemplate {
    // "public", or "custom" for one generated from a user's instructions.
    QString accessType;
    qint64 credits = 0;
    QString description;
    QString id;
    QString name;
    QString organizationId;
    QString reportType;
    // "active" in lists; a custom template's generation state otherwise ("ready", "failed", ...).
    QString status;
    QString workflow;
    // False: customised through instructions, which leads the wizard through its custom steps.
    bool readOnly = false;

    static ReportTemplate fromResponse(const GetReportTemplateResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportTemplate &) const = default;
};

size_t qHash(const ReportTemplate &reportTemplate, size_t seed = 0);

} // namespace vesparo
