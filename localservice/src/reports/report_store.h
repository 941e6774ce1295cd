#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

// What a report is built from, as the client asks for it.
struct ReportRequest {
    QString reportId; // empty for a new report; otherwise the report to rebuild
    QString name;
    QString workflow;
    QString instruction;
    QStringList fileIds;
};

// The reports of the cases and the report templates: the public ones and the custom ones of a user or of
// the user's organization. A report costs its template's credits from the case's organization.
class ReportStore final : public FeatureStore {
public:
    explicit ReportStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    // The report of a case on which the user holds `level` on reports; 404 or 403 otherwise.
    ReportRecord &report(const QString &userId, const QString &caseId, const QString &reportId,
                         const QString &level);
    const ReportRecord &buildReport(const QString &userId, const QString &caseId,
                                    const ReportRequest &request);
    void deleteReport(const QString &userId, const QString &caseId, const QString &reportId);
    // Reports whose build time has passed become "ready" with their sections.
    void finishDueBuilds();
    // A deleted case's reports go with it.
    void dropCase(const QString &caseId);

    bool isVisible(const QString &userId, const TemplateRecord &reportTemplate) const;
    TemplateRecord &reportTemplate(const QString &userId, const QString &templateId); // 404 unless visible
    // The template as a status read sees it: a pending generation moves one read on.
    TemplateRecord &readTemplateStatus(const QString &userId, const QString &templateId);
    const TemplateRecord *templateForWorkflow(const QString &workflow) const;
    // A custom template of the user, made from the public template of `reportType`: a new one, or
    // `existing` regenerated.
    const TemplateRecord &saveCustomTemplate(const QString &userId, const QString &reportType,
                                             const QString &request, TemplateRecord *existing);
};

} // namespace vesparo::local
