#pragma once

#include "bloc/reports/reports_event.h"
#include "bloc/reports/reports_state.h"
#include "core/bloc.h"

#include <QHash>

#include <memory>

namespace vesparo {

class ReportsRepository;

namespace reports {
// The one-shot and loading flags of a loaded state; each false unless named.
struct LoadedFlags {
    bool loading = false;
    bool deleteReportSuccess = false;
    bool submitReportSuccess = false;
    bool submitRebuildReportSuccess = false;
    bool createCustomTemplateSuccess = false;
    bool buildReportWindowLoading = false;
    std::optional<ReportChangedElsewhere> reportChangedElsewhere{};
};
} // namespace reports

// One case's report list and the build-report wizard's state, one holder per case shell. Events run one
// at a time in arrival order, so a step change sent while a request runs takes effect after it.
class ReportsBloc final : public Bloc<reports::ReportsEvent, reports::ReportsState> {
public:
    explicit ReportsBloc(std::shared_ptr<ReportsRepository> repository);

protected:
    QCoro::Task<> onEvent(reports::ReportsEvent event) override;

private:
    QCoro::Task<> on(reports::LoadReportsEvent event);
    QCoro::Task<> on(reports::DeleteReportEvent event);
    QCoro::Task<> on(reports::CreateReportEvent event);
    QCoro::Task<> on(reports::GetReportTemplatesEvent event);
    QCoro::Task<> on(reports::UpdateLocalStatesEvent event);
    QCoro::Task<> on(reports::UpdateLocalStatesAndLoadTemplateDataEvent event);
    QCoro::Task<> on(reports::CreateCustomTemplateEvent event);
    QCoro::Task<> on(reports::GetCustomTemplateEvent event);
    QCoro::Task<> on(reports::ClearBuildReportStatesEvent event);

    // Requires a case; a wizard event before the first list load fails here.
    reports::ReportsLoadedState currentLoadedState(reports::LoadedFlags flags = {}) const;
    void clearAll();
    void clearBuildReportStates();
    QCoro::Task<std::optional<ReportTemplateData>> templateData(QString templateId);
    // The report as stored now, read with the case's list, which the page then shows; none when gone.
    QCoro::Task<std::optional<ReportEntity>> storedReport(QString caseId, QString reportId);

    std::shared_ptr<ReportsRepository> m_repository;
    std::optional<QString> m_caseId;
    QList<ReportEntity> m_reports;
    ReportTemplatesMap m_reportTemplatesMap;
    bool m_reportTemplatesFailed = false;
    std::optional<ReportTemplate> m_selectedReportTemplate;
    std::optional<ReportTemplateData> m_selectedReportTemplateData;
    std::optional<QString> m_selectedReportTemplateDataFor;
    int m_currentStepIndex = 0;
    std::optional<ReportTemplate> m_customReportTemplate;
    std::optional<ReportTemplateData> m_customReportTemplateData;
    QHash<QString, ReportTemplateData> m_templateDataCache;
};

} // namespace vesparo
