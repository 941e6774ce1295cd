#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// Builds a new report, or rebuilds the one named by reportId; "report_id" always
// travels, null for a new report.
struct CreateReportRequest {
    std::optional<QString> reportId;
    QList<QString> fileIds;
    QString reportName;
    QString workflow;
    QString instruction;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"report_id", &CreateReportRequest::reportId);
        f.field(u"file_ids", &CreateReportRequest::fileIds);
        f.field(u"report_name", &CreateReportRequest::reportName);
        f.field(u"workflow", &CreateReportRequest::workflow);
        f.field(u"instruction", &CreateReportRequest::instruction);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateReportRequest &) const = default;
};

} // namespace vesparo
