/*
 * Sets out the work on reports as awaitable tasks, in two groups: templates and creation first,
 * then the list and a single report. Report calls are addressed by case, report and user, while
 * template calls take neither a case nor a user. createReport gives no value back, so a caller
 * finds the new report through getReports and can follow it with getReportStatus.
 */
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

// Names suffice for declaring the methods; a caller needs the full type of whatever it passes or
// awaits.
struct CreateReportRequest;
struct CreateReportTemplateRequest;
struct DeleteReportMarkdownSectionRequest;
struct GetCaseFilesResponse;
struct GetConversationMessagesResponse;
struct GetConversationsResponse;
struct GetReportResponse;
struct GetReportStatusResponse;
struct GetReportTemplateListResponse;
struct GetReportTemplateResponse;
struct GetReportsResponse;
struct UpdateReportMarkdwonSectionOrderRequest;
struct UpsertConversationResponse;
struct UpsertReportConversationRequest;
struct UpsertReportMarkdownSectionRequest;

// Reports of a case: templates and creation, the list, one report's sections, its download status and
// the conversations about it.
class ReportApi {
public:
    virtual ~ReportApi() = default;

    // Creation
    virtual QCoro::Task<> createReport(QString caseId, CreateReportRequest request, QString userId) = 0;
    virtual QCoro::Task<GetReportsResponse> getReports(QString caseId, QString userId) = 0;
    virtual QCoro::Task<> deleteReport(QString caseId, QString reportId, QString userId) = 0;
    // No arguments: the list does not depend on a user or a case.
    virtual QCoro::Task<GetReportTemplateListResponse> getReportTemplateList() = 0;
    // `withData` comes before the id. A string literal passed first by mistake would convert to
    // bool and be taken as true.
    virtual QCoro::Task<GetReportTemplateResponse> getReportTemplate(bool withData, QString templateId) = 0;
    virtual QCoro::Task<GetReportTemplateResponse>
    createReportTemplate(CreateReportTemplateRequest request) = 0;
    // Takes the same request type as createReportTemplate; the added template id says which
    // existing template is to be regenerated.
    virtual QCoro::Task<GetReportTemplateResponse>
    regenerateReportTemplate(CreateReportTemplateRequest request, QString templateId) = 0;

    // List and detail
    virtual QCoro::Task<GetReportResponse> getReport(QString caseId, QString reportId, QString userId) = 0;
    // Asks for the status alone, so a caller that is waiting need not load the report each time.
    virtual QCoro::Task<GetReportStatusResponse> getReportStatus(QString caseId, QString reportId,
                                                                 QString userId) = 0;
    // There is no section id parameter, so the request itself has to say which section it
    // concerns.
    virtual QCoro::Task<> upsertReportMarkdownSection(QString caseId, QString reportId,
                                                      UpsertReportMarkdownSectionRequest request,
                                                      QString userId) = 0;
    // Here the request comes before `reportId`, while the upsert and the reordering take
    // `reportId` first.
    virtual QCoro::Task<> deleteReportMarkdownSection(QString caseId,
                                                      DeleteReportMarkdownSectionRequest request,
                                                      QString reportId, QString userId) = 0;
    virtual QCoro::Task<> updateReportMarkdownSectionOrder(QString caseId, QString reportId,
                                                           UpdateReportMarkdwonSectionOrderRequest request,
                                                           QString userId) = 0;
    virtual QCoro::Task<GetCaseFilesResponse> getCaseFiles(QString caseId, QString userId) = 0;
    // Takes a case but no report id, so the result is not narrowed to one report by the arguments.
    virtual QCoro::Task<GetConversationsResponse> getReportConversations(QString caseId, QString userId) = 0;
    virtual QCoro::Task<UpsertConversationResponse>
    upsertReportConversation(QString caseId, UpsertReportConversationRequest request, QString userId) = 0;
    // Needs the case besides the conversation, unlike ChatApi::getUserConversationMessages, which
    // gives the same response type.
    virtual QCoro::Task<GetConversationMessagesResponse>
    getReportConversationMessages(QString caseId, QString conversationId, QString userId) = 0;
};

} // namespace vesparo
