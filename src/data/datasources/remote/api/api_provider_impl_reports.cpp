/*
 * Covers case reports, their templates and the conversations about them. Reports and conversations
 * nest under a user and a case and decode with parse or parseUnlessFailed. Templates use kGoApi
 * with no user id and unwrap their replies through parseEnvelope, so the two decoders must not be
 * exchanged. Report edits return no value; a caller reads the result again through getReport.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "data/models/request/create_report_template_request/create_report_template_request.h"
#include "data/models/request/delete_report_markdown_section_request/delete_report_markdown_section_request.h"
#include "data/models/request/update_report_markdwon_section_order_request/update_report_markdwon_section_order_request.h"
#include "data/models/request/upsert_report_conversation_request/upsert_report_conversation_request.h"
#include "data/models/request/upsert_report_markdown_section_request/upsert_report_markdown_section_request.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "data/models/response/get_report_status_response/get_report_status_response.h"
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/get_reports_response/get_reports_response.h"
#include "data/models/response/standard_response/standard_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

namespace {

// The second interface wraps its answers in {ok, data, error}.
template <typename R> R parseEnvelope(const QJsonValue &reply, const char *operation)
{
    // The reply has to be an object before its fields can be read; operation names the call for
    // asObject.
    const auto envelope = StandardResponse::fromMap(asObject(reply, operation));
    // data is decoded after ok has been found true, so R::fromMap never sees the data of a refused
    // request.
    if (envelope.ok == true)
        return R::fromMap(envelope.data);
    // The server's own text is used if there is one: an error of "Template not found" is thrown as
    // that message, and a missing error becomes "Unknown Server Error".
    throw MessageError(envelope.error.value_or(u"Unknown Server Error"_s));
}

} // namespace

// Reports

QCoro::Task<> ApiProviderImpl::createReport(QString caseId, CreateReportRequest request, QString userId)
{
    // The reply is dropped, so no report id comes back from here; getReports is the way to find
    // the new entry.
    co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/report"_s, request.toMap());
}

QCoro::Task<GetReportsResponse> ApiProviderImpl::getReports(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/reports"_s);
    co_return parse<GetReportsResponse>(reply, "getReports");
}

// The path is the one getReport reads, with DELETE in place of GET, and uses the singular /report/
// where the list uses /reports.
QCoro::Task<> ApiProviderImpl::deleteReport(QString caseId, QString reportId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId));
}

QCoro::Task<GetReportTemplateListResponse> ApiProviderImpl::getReportTemplateList()
{
    // Asks for active templates alone, so a template in another state is not requested here,
    // though getReportTemplate can still ask for one by id.
    const auto reply = co_await httpGet(u"report-template?status=active"_s, kGoApi);
    co_return parseEnvelope<GetReportTemplateListResponse>(reply, "getReportTemplateList");
}

QCoro::Task<GetReportTemplateResponse> ApiProviderImpl::getReportTemplate(bool withData, QString templateId)
{
    // The flag is written out as a word: template t1 with withData set gives
    // report-template/t1?data=true, otherwise data=false. The parameter is sent in both cases, so
    // the server's default plays no part.
    const auto reply = co_await httpGet(
        u"report-template/"_s + seg(templateId) + u"?data="_s + (withData ? u"true"_s : u"false"_s), kGoApi);
    co_return parseEnvelope<GetReportTemplateResponse>(reply, "getReportTemplate");
}

QCoro::Task<GetReportTemplateResponse>
ApiProviderImpl::createReportTemplate(CreateReportTemplateRequest request)
{
    const auto reply = co_await httpPost(u"report-template"_s, request.toMap(), kGoApi);
    co_return parseEnvelope<GetReportTemplateResponse>(reply, "createReportTemplate");
}

// Takes the same request type as createReportTemplate. The template id in the path is what makes
// this act on an existing template; without it the post would go to the address that creates one.
QCoro::Task<GetReportTemplateResponse>
ApiProviderImpl::regenerateReportTemplate(CreateReportTemplateRequest request, QString templateId)
{
    const auto reply = co_await httpPost(u"report-template/"_s + seg(templateId), request.toMap(), kGoApi);
    co_return parseEnvelope<GetReportTemplateResponse>(reply, "regenerateReportTemplate");
}

// Uses parseUnlessFailed with its own message, where getReports and getReportStatus use plain
// parse.
QCoro::Task<GetReportResponse> ApiProviderImpl::getReport(QString caseId, QString reportId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId));
    co_return parseUnlessFailed<GetReportResponse>(reply, "getReport", u"Failed to load report"_s);
}

// Reads the status once, from the /download/status path below the report. Waiting for a report to
// become ready is up to the caller, who decides how often to ask and when to stop.
QCoro::Task<GetReportStatusResponse> ApiProviderImpl::getReportStatus(QString caseId, QString reportId,
                                                                      QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s +
                                        seg(reportId) + u"/download/status"_s);
    co_return parse<GetReportStatusResponse>(reply, "getReportStatus");
}

// The path ends at /section with no section id, so the request body has to say which section is
// meant. deleteReportMarkdownSection uses the same path and differs in the HTTP method.
QCoro::Task<> ApiProviderImpl::upsertReportMarkdownSection(QString caseId, QString reportId,
                                                           UpsertReportMarkdownSectionRequest request,
                                                           QString userId)
{
    co_await httpPut(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId) +
                         u"/section"_s,
                     request.toMap());
}

// The request sits between the case id and the report id in the parameter list, unlike in the
// upsert. The differing types let the compiler catch a misplaced request, but not two swapped ids.
QCoro::Task<> ApiProviderImpl::deleteReportMarkdownSection(QString caseId,
                                                           DeleteReportMarkdownSectionRequest request,
                                                           QString reportId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId) +
                            u"/section"_s,
                        request.toMap());
}

// The order has its own path, /order, so moving sections does not require sending their content
// through upsertReportMarkdownSection.
QCoro::Task<> ApiProviderImpl::updateReportMarkdownSectionOrder(
    QString caseId, QString reportId, UpdateReportMarkdwonSectionOrderRequest request, QString userId)
{
    co_await httpPut(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId) + u"/order"_s,
                     request.toMap());
}

QCoro::Task<GetCaseFilesResponse> ApiProviderImpl::getCaseFiles(QString caseId, QString userId)
{
    // Narrows the files to one case and to status=ready; getUserAllCaseFiles returns the same type
    // without naming a case.
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/files?status=ready"_s);
    co_return parse<GetCaseFilesResponse>(reply, "getCaseFiles");
}

// The type=report filter is needed because the path itself says nothing about the kind of
// conversation.
QCoro::Task<GetConversationsResponse> ApiProviderImpl::getReportConversations(QString caseId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/conversations?type=report"_s);
    co_return parse<GetConversationsResponse>(reply, "getReportConversations");
}

// Posts to the path getReportConversations reads, without the type filter. As with
// upsertUserConversation, no conversation id is in the path, so the body has to carry whatever
// identifies an existing one.
QCoro::Task<UpsertConversationResponse>
ApiProviderImpl::upsertReportConversation(QString caseId, UpsertReportConversationRequest request,
                                          QString userId)
{
    const auto reply =
        co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/conversations"_s, request.toMap());
    co_return parse<UpsertConversationResponse>(reply, "upsertReportConversation");
}

// The case id is part of the address, so a conversation id alone is not enough here, unlike in
// getUserConversationMessages. The same size=100 is requested, again with no paging parameter.
QCoro::Task<GetConversationMessagesResponse>
ApiProviderImpl::getReportConversationMessages(QString caseId, QString conversationId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/conversations/"_s +
                                        seg(conversationId) + u"/messages?size=100"_s);
    co_return parse<GetConversationMessagesResponse>(reply, "getReportConversationMessages");
}

} // namespace vesparo
