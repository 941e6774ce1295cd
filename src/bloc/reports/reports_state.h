#pragma once

#include "bloc/reports/reports_event.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "domain/entities/report/report_entity.h"
#include "domain/entities/report/report_template.h"
#include "domain/entities/report/report_template_data.h"
#include "domain/entities/report/report_templates_map.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::reports {

struct ReportsInitial {
    bool operator==(const ReportsInitial &) const = default;
};

// The first list of a case is loading.
struct ReportsLoadingState {
    bool operator==(const ReportsLoadingState &) const = default;
};

// A handler failed; the loaded state follows at once. A failed request carries its reply (and status).
struct ReportsErrorState {
    std::exception_ptr error;
    // The build or rebuild that failed, when it was one: the wizard that sent it stays open on it.
    std::optional<CreateReportEvent> failedCreate{};
    bool operator==(const ReportsErrorState &) const = default;
};

// A delete or rebuild from the list found the report changed by another person since the list showed it
// (or gone), and so sent nothing. `stored` is the report as stored now, absent when it is gone; `request`
// is the rebuild asked for.
struct ReportChangedElsewhere {
    enum class Write { remove, rebuild };
    Write write = Write::remove;
    QString reportId;
    std::optional<ReportEntity> stored;
    std::optional<CreateReportRequest> request;
    bool operator==(const ReportChangedElsewhere &) const = default;
};

// Every flag is true in exactly the one state that reports it.
struct ReportsLoadedState {
    QString caseId;
    QList<ReportEntity> reports;
    ReportTemplatesMap reportTemplatesMap;
    std::optional<ReportTemplate> selectedReportTemplate;
    std::optional<ReportTemplateData> selectedReportTemplateData;
    // The id of the template whose body selectedReportTemplateData is, so that a body is never sent
    // with another template.
    std::optional<QString> selectedReportTemplateDataFor;
    int currentStepIndex = 0;
    std::optional<ReportTemplate> customReportTemplate;
    std::optional<ReportTemplateData> customReportTemplateData;
    bool deleteReportSuccess = false;
    bool submitReportSuccess = false;
    bool submitRebuildReportSuccess = false;
    bool createCustomTemplateSuccess = false;
    std::optional<ReportChangedElsewhere> reportChangedElsewhere;
    bool loading = false;
    bool buildReportWindowLoading = false;
    // The last load of the templates failed (its error state came before this state).
    bool reportTemplatesFailed = false;
    bool operator==(const ReportsLoadedState &) const = default;
};

using ReportsState = std::variant<ReportsInitial, ReportsLoadingState, ReportsErrorState, ReportsLoadedState>;

} // namespace vesparo::reports
