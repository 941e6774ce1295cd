#pragma once

#include "domain/entities/report/report_entity.h"
#include "domain/entities/report/report_template.h"
#include "domain/entities/report/report_template_data.h"
#include "domain/entities/report/report_templates_map.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class FirebaseProvider;
class ReportApi;
struct CreateReportRequest;
struct CreateReportTemplateRequest;

// The reports state holder's way to the service: a case's reports and the report templates. Holds no
// state. Failures of the request, of the envelope or of reading the answer reach the caller unchanged.
class ReportsRepository {
public:
    ReportsRepository(std::shared_ptr<ReportApi> api, std::shared_ptr<FirebaseProvider> firebase);

    // The case's reports in the service's order; empty without a signed-in user.
    QCoro::Task<QList<ReportEntity>> getReports(QString caseId);
    // Without a signed-in user these two throw: reporting success for a request never sent would tell
    // the user that a report was submitted or deleted.
    QCoro::Task<> deleteReport(QString caseId, QString reportId);
    QCoro::Task<> createReport(QString caseId, CreateReportRequest request);

    // The active templates by type; the five main types always present. An element that cannot be read is
    // skipped; a list that cannot be had fails, so that the wizard says so instead of offering nothing.
    QCoro::Task<ReportTemplatesMap> getReportTemplates();
    QCoro::Task<ReportTemplate> getReportTemplateById(QString templateId);
    // Absent when the answer carries no body.
    QCoro::Task<std::optional<ReportTemplateData>> getReportTemplateDataById(QString templateId);
    QCoro::Task<ReportTemplate> createReportTemplate(CreateReportTemplateRequest request);
    QCoro::Task<ReportTemplate> regenerateReportTemplate(CreateReportTemplateRequest request,
                                                         QString templateId);

    // The text of the failure of a report call made without a signed-in user.
    static QString notSignedInText();

private:
    std::optional<QString> userId() const;

    std::shared_ptr<ReportApi> m_api;
    std::shared_ptr<FirebaseProvider> m_firebase;
};

} // namespace vesparo
