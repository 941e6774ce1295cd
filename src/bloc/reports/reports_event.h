#pragma once

#include "data/models/request/create_report_request/create_report_request.h"
#include "domain/entities/report/report_entity.h"
#include "domain/entities/report/report_template.h"

#include <QString>

#include <optional>
#include <variant>

// The first-report flow has events of the same names (see bloc/create_report).
namespace vesparo::reports {

// Sent when a case's reports page is built, and by the holder itself after a deletion or a creation.
struct LoadReportsEvent {
    QString caseId;
    bool operator==(const LoadReportsEvent &) const = default;
};

// With `base` (the report as the list showed it) the stored report is read first and deleted only while
// it is still that one; one already gone counts as deleted.
struct DeleteReportEvent {
    QString reportId;
    std::optional<ReportEntity> base{};
    bool operator==(const DeleteReportEvent &) const = default;
};

// A new report, or a rebuild when the request names a report. A rebuild with `base` (the report as the list
// showed it) is sent only while the stored report is still that one: a rebuild would replace what another
// person rebuilt or wrote in it meanwhile.
struct CreateReportEvent {
    CreateReportRequest request;
    std::optional<ReportEntity> base{};
    bool operator==(const CreateReportEvent &) const = default;
};

// The wizard opens: the templates are loaded anew and the first one is preselected.
struct GetReportTemplatesEvent {
    bool operator==(const GetReportTemplatesEvent &) const = default;
};

// A step change or a template pick; what is absent stays.
struct UpdateLocalStatesEvent {
    std::optional<ReportTemplate> selectedReportTemplate;
    std::optional<int> currentStepIndex;
    bool operator==(const UpdateLocalStatesEvent &) const = default;
};

// A template is confirmed: a read-only one's body is fetched (once per template until cleared).
struct UpdateLocalStatesAndLoadTemplateDataEvent {
    ReportTemplate selectedReportTemplate;
    bool operator==(const UpdateLocalStatesAndLoadTemplateDataEvent &) const = default;
};

// The first confirmation creates the custom template; later ones in the same wizard regenerate it.
struct CreateCustomTemplateEvent {
    QString instruction;
    bool operator==(const CreateCustomTemplateEvent &) const = default;
};

struct GetCustomTemplateEvent {
    bool operator==(const GetCustomTemplateEvent &) const = default;
};

// The wizard closes: everything but the case and its reports is forgotten.
struct ClearBuildReportStatesEvent {
    bool operator==(const ClearBuildReportStatesEvent &) const = default;
};

using ReportsEvent =
    std::variant<LoadReportsEvent, DeleteReportEvent, CreateReportEvent, GetReportTemplatesEvent,
                 UpdateLocalStatesEvent, UpdateLocalStatesAndLoadTemplateDataEvent, CreateCustomTemplateEvent,
                 GetCustomTemplateEvent, ClearBuildReportStatesEvent>;

} // namespace vesparo::reports
