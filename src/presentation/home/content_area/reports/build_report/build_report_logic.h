#pragma once

#include "data/models/request/create_report_request/create_report_request.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

struct ReportTemplate;
namespace reports {
struct ReportsLoadedState;
}

namespace build_report {

// "  - 1 Credit", "  - 2 Credits", "  - 0 Credit".
QString creditsText(qint64 credits);

// Whether picking `chosen` drops the instruction typed so far: a change of report type or of kind.
bool clearsInstruction(const ReportTemplate &chosen, const std::optional<ReportTemplate> &selected);

// The template's name, or for a custom template its type's name, a blank and its name.
QString reportNameString(const ReportTemplate &selected);
// "<case> - <name string> - yyyy-MM-dd HH:mm:ss" in local time.
QString reportName(const QString &caseName, const ReportTemplate &selected, const QDateTime &now);

// What the review shows as credits: the read-only template's, else the custom template's.
qint64 creditsRequired(const reports::ReportsLoadedState &state);

// The text shown when the chosen template's body is not at hand at submission.
QString missingTemplateDataText();

// The request of a new report, or the refusal text when the body of the selected template (by its id)
// or of the custom template is not there: an empty instruction is never sent.
std::variant<CreateReportRequest, QString> buildRequest(const reports::ReportsLoadedState &state,
                                                        const QString &caseName,
                                                        const QList<QString> &fileIds, const QDateTime &now);

} // namespace build_report
} // namespace vesparo
