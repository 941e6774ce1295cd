/*
 * Fetches a case's reports and the report templates through the report API, turns the answers into
 * domain entities, and passes creations and deletions on. The three calls about a case's reports
 * look up the session's user id first: the list comes back empty without one, the two writes
 * throw. The template calls ask for no user. A failed request or conversion passes on to whoever
 * awaits the task, except that the template list skips elements it cannot read.
 */
#include "data/repositories/reports_repository.h"

#include "core/message_error.h"
#include "data/datasources/remote/api/report_api.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "data/models/request/create_report_template_request/create_report_template_request.h"
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/get_reports_response/get_reports_response.h"
#include "data/repositories/signed_in_user.h"

#include <QDebug>

#include <exception>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Rethrows the stored exception to learn its type, so `error` must not be null: rethrowing a null
// pointer is undefined. Handlers are tried in order, which gives a MessageError its own text
// before the general `what()` can match.
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MessageError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

QString errorTypeName(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // Through the reference, `typeid` names the thrown type rather than std::exception. The
        // spelling depends on the compiler, so it suits a log line and not a comparison.
        return QString::fromLatin1(typeid(e).name());
    } catch (...) {
        return u"unknown"_s;
    }
}

} // namespace

ReportsRepository::ReportsRepository(std::shared_ptr<ReportApi> api,
                                     std::shared_ptr<FirebaseProvider> firebase)
    : m_api(std::move(api))
    , m_firebase(std::move(firebase))
{}

// The `vesparo::` prefix is needed: a bare `notSignedInText()` would find this member first and
// call itself without end.
QString ReportsRepository::notSignedInText() { return vesparo::notSignedInText(); }

std::optional<QString> ReportsRepository::userId() const { return signedInUserId(*m_firebase); }

QCoro::Task<QList<ReportEntity>> ReportsRepository::getReports(QString caseId)
{
    const auto user = userId();
    if (!user)
        co_return QList<ReportEntity>();
    const auto answer = co_await m_api->getReports(std::move(caseId), *user);
    QList<ReportEntity> reports;
    // A missing list gives the same empty result as an empty one, and the same as having no user,
    // so the caller cannot tell these cases apart.
    if (answer.reports) {
        reports.reserve(answer.reports->size());
        for (const auto &report : *answer.reports)
            reports.push_back(ReportEntity::fromResponse(report));
    }
    co_return reports;
}

QCoro::Task<> ReportsRepository::deleteReport(QString caseId, QString reportId)
{
    // Runs before the request, so nothing is sent without a user. The throw happens inside the
    // coroutine and therefore surfaces when the task is awaited.
    const QString user = requireSignedInUser(userId());
    co_await m_api->deleteReport(std::move(caseId), std::move(reportId), user);
}

QCoro::Task<> ReportsRepository::createReport(QString caseId, CreateReportRequest request)
{
    const QString user = requireSignedInUser(userId());
    co_await m_api->createReport(std::move(caseId), std::move(request), user);
}

QCoro::Task<ReportTemplatesMap> ReportsRepository::getReportTemplates()
{
    auto map = ReportTemplatesMap::withMainTypes();
    std::exception_ptr failure;
    try {
        const auto answer = co_await m_api->getReportTemplateList();
        if (answer.list) {
            for (const auto &element : *answer.list) {
                // The inner try covers one element. With three elements, one active, one of
                // another status and one unreadable, the map gains the first, drops the second
                // silently and logs the third.
                try {
                    const auto reportTemplate = ReportTemplate::fromResponse(element);
                    if (reportTemplate.status == u"active")
                        map.append(reportTemplate);
                } catch (...) {
                    qDebug().noquote()
                        << u"⚠️ Error processing template: "_s + errorText(std::current_exception());
                    qDebug().noquote() << u"   Template response: "_s + element.toString();
                }
            }
        }
    } catch (...) {
        // Catches what the inner try cannot: a failure of the request itself. The map is then
        // discarded, and the error is logged and rethrown below.
        failure = std::current_exception();
    }
    if (failure) {
        qDebug().noquote() << u"🚨 Error in getReportTemplates: "_s + errorText(failure);
        qDebug().noquote() << u"   Error type: "_s + errorTypeName(failure);
        // An empty map would leave "Build Report" grey with no word of why.
        std::rethrow_exception(failure);
    }
    co_return map;
}

QCoro::Task<ReportTemplate> ReportsRepository::getReportTemplateById(QString templateId)
{
    // Converts the answer as a whole, while the data variant below passes true and converts just
    // `answer.data`.
    const auto answer = co_await m_api->getReportTemplate(false, std::move(templateId));
    co_return ReportTemplate::fromResponse(answer);
}

QCoro::Task<std::optional<ReportTemplateData>>
ReportsRepository::getReportTemplateDataById(QString templateId)
{
    const auto answer = co_await m_api->getReportTemplate(true, std::move(templateId));
    if (!answer.data)
        co_return std::nullopt;
    co_return ReportTemplateData::fromResponse(*answer.data);
}

QCoro::Task<ReportTemplate> ReportsRepository::createReportTemplate(CreateReportTemplateRequest request)
{
    const auto answer = co_await m_api->createReportTemplate(std::move(request));
    co_return ReportTemplate::fromResponse(answer);
}

QCoro::Task<ReportTemplate> ReportsRepository::regenerateReportTemplate(CreateReportTemplateRequest request,
                                                                        QString templateId)
{
    const auto answer = co_await m_api->regenerateReportTemplate(std::move(request), std::move(templateId));
    co_return ReportTemplate::fromResponse(answer);
}

} // namespace vesparo
