/*
 * Connects the REST paths for reports and report templates to ReportStore. Each handler takes ids
 * from the path and values from the query or body, lets the stores check access and change data,
 * and shapes the answer with the wire functions. Nothing here runs on a timer: builds that are due
 * are finished when reports are read, and a pending template moves on when it is read by id.
 * Refusals are thrown as ServiceError.
 */
#include "cases/case_store.h"
#include "reports/report_store.h"
#include "reports/report_wire.h"
#include "rest/rest_routes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Due builds are finished before the lookup, so a report whose build time has passed is already
// "ready" in this very answer. The reference points into the store's list and holds only until
// that list changes.
ReportRecord &reportOf(const RestCall &call, const QString &level)
{
    call.store.reports().finishDueBuilds();
    return call.store.reports().report(call.userId, call.param(u"caseId"_s), call.param(u"reportId"_s),
                                       level);
}

// Absent or wrongly typed values become empty strings. An absent report_id therefore asks for a
// new report, not a rebuild.
ReportRequest reportRequest(const QJsonObject &body)
{
    ReportRequest request;
    request.reportId = body.value(u"report_id"_s).toString();
    request.name = body.value(u"report_name"_s).toString();
    request.workflow = body.value(u"workflow"_s).toString();
    request.instruction = body.value(u"instruction"_s).toString();
    for (const auto &id : body.value(u"file_ids"_s).toArray())
        request.fileIds.append(id.toString());
    return request;
}

// A null `existing` makes a new template; otherwise that record is overwritten. The answer
// includes the template's data and still says "pending", since this does not count as a status
// read.
QJsonObject customTemplate(const RestCall &call, TemplateRecord *existing)
{
    const auto body = call.body();
    return wire::reportTemplate(
        call.store.reports().saveCustomTemplate(call.userId, body.value(u"report_type"_s).toString(),
                                                body.value(u"request"_s).toString(), existing),
        true);
}

} // namespace

void installReportRoutes(RestRoutes &routes)
{
    routes.add("POST", u"users/{uid}/case/{caseId}/report"_s, Guard::User, [](const RestCall &call) {
        // The case's access is checked before the body is read.
        const QString caseId =
            call.store.cases()
                .requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"write"_s)
                .id;
        // buildReport checks the case again itself. Its result is not passed on, so a client finds
        // the new report, still "queue", in the case's list.
        call.store.reports().buildReport(call.userId, caseId, reportRequest(call.body()));
        return success();
    });
    routes.add("GET", u"users/{uid}/case/{caseId}/reports"_s, Guard::User, [](const RestCall &call) {
        const auto &record =
            call.store.cases().requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"read"_s);
        call.store.reports().finishDueBuilds();
        QJsonArray reports;
        for (const auto &r : call.store.data().reports) {
            // Reports of the case are listed whoever owns them; read access to the case is enough.
            if (r.caseId == record.id)
                reports.append(wire::report(r, call.rootUrl));
        }
        return QJsonObject{{u"reports"_s, reports}};
    });
    routes.add("GET", u"users/{uid}/case/{caseId}/report/{reportId}"_s, Guard::User,
               [](const RestCall &call) {
                   return QJsonObject{{u"report"_s, wire::report(reportOf(call, u"read"_s), call.rootUrl)}};
               });
    routes.add("DELETE", u"users/{uid}/case/{caseId}/report/{reportId}"_s, Guard::User,
               [](const RestCall &call) {
                   call.store.reports().deleteReport(call.userId, call.param(u"caseId"_s),
                                                     call.param(u"reportId"_s));
                   return success();
               });
    routes.addEnveloped("GET", u"report-template"_s, [](const RestCall &call) {
        const QString status = call.query(u"status"_s);
        QJsonArray list;
        for (const auto &t : call.store.data().templates) {
            // Without a status in the query every visible template is listed, inactive ones
            // included. Listing does not move a pending generation on.
            if (call.store.reports().isVisible(call.userId, t) && (status.isEmpty() || t.status == status))
                list.append(wire::reportTemplate(t, false));
        }
        return QJsonObject{{u"list"_s, list}, {u"total"_s, list.size()}};
    });
    routes.addEnveloped("GET", u"report-template/{templateId}"_s, [](const RestCall &call) {
        const bool withData = call.query(u"data"_s) == u"true";
        // Only reads with data=true use up this counter. The throw comes before
        // readTemplateStatus, so a failed read does not count towards a pending generation, and it
        // hits even an unknown template id.
        if (auto &failing = call.store.data().failingTemplateDataReads; withData && failing > 0) {
            --failing;
            throw ServiceError(500, u"The template body could not be read"_s);
        }
        return wire::reportTemplate(
            call.store.reports().readTemplateStatus(call.userId, call.param(u"templateId"_s)),
            call.query(u"data"_s) == u"true");
    });
    routes.addEnveloped("POST", u"report-template"_s,
                        [](const RestCall &call) { return customTemplate(call, nullptr); });
    routes.addEnveloped("POST", u"report-template/{templateId}"_s, [](const RestCall &call) {
        // A template the user cannot see ends here with 404. The 403 below is for one that is
        // visible but public or made by somebody else, such as a member of the same organization.
        auto &existing = call.store.reports().reportTemplate(call.userId, call.param(u"templateId"_s));
        if (existing.accessType != u"custom" || existing.createdBy != call.userId)
            throw ServiceError(403, u"Only custom templates of their author can be regenerated"_s);
        return customTemplate(call, &existing);
    });
}

} // namespace vesparo::local
