/*
 * Serves the reports of a case and the templates they are built from. Creating a report picks a
 * template by workflow, charges the organization of the case and fills the record from the
 * template's preview; later calls edit the sections in place. Report routes go through requireCase
 * with a "read" or "write" level, mostly by way of reportOf, while template routes use visible()
 * and the enveloped answer form. Changes are made on references into the store's lists, so the
 * order of lookups, appends and removals matters.
 */
#include "rest/rest_routes.h"
#include "rest/wire_shapes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QJsonObject success() { return {{u"status"_s, u"success"_s}}; }

// The caller passes the level its operation needs: "read" for showing, "write" for changing. A
// report id that belongs to another case ends in the 404, even if the user could open that other
// case. The reference points into the stored list and ends with the next append or removal there.
ReportRecord &reportOf(const RestCall &call, const QString &level)
{
    const auto &record = call.store.requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, level);
    for (auto &r : call.store.data().reports) {
        if (r.id == call.param(u"reportId"_s) && r.caseId == record.id)
            return r;
    }
    throw ServiceError(404, u"Report not found"_s);
}

// Public templates, and the custom ones of the user or of the user's organizations.
bool visible(const RestCall &call, const TemplateRecord &t)
{
    // The test for an empty organizationId keeps a template without an organization from being
    // looked up as a team; such a custom template is visible to its author alone.
    return t.accessType == u"public" || t.createdBy == call.userId ||
           (!t.organizationId.isEmpty() &&
            call.store.membership(call.userId, TeamKind::Organization, t.organizationId));
}

// A template the user may not see gives the same 404 as an unknown id.
TemplateRecord &templateOf(const RestCall &call, const QString &id)
{
    for (auto &t : call.store.data().templates) {
        if (t.id == id && visible(call, t))
            return t;
    }
    throw ServiceError(404, u"Template not found"_s);
}

// The first match in list order wins when several templates share a workflow. Null means no match,
// which createReport accepts.
const TemplateRecord *templateForWorkflow(const ServiceStore &store, const QString &workflow)
{
    const auto &all = store.data().templates;
    const auto it =
        std::find_if(all.cbegin(), all.cend(), [&](const auto &t) { return t.workflow == workflow; });
    return it == all.cend() ? nullptr : &*it;
}

// Everything that can refuse the request comes before the first change to the store: access,
// credits, then the lookup of an existing report. A refused request therefore costs nothing and
// leaves no half-filled report.
void createReport(const RestCall &call)
{
    const auto &record =
        call.store.requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"write"_s);
    const auto body = call.body();
    const QString workflow = body.value(u"workflow"_s).toString();
    const auto *base = templateForWorkflow(call.store, workflow);
    // A workflow without a template costs one credit.
    const qint64 cost = base ? base->credits : 1;

    auto &organizations = call.store.data().organizations;
    const auto org = std::find_if(organizations.begin(), organizations.end(),
                                  [&](const auto &o) { return o.id == record.organizationId; });
    // A balance equal to the cost is enough: with 3 credits and a cost of 3 the report is made and
    // 0 remain, with 2 the answer is 402. A case whose organization is not found gets the same
    // 402.
    if (org == organizations.end() || org->availableCredits < cost)
        throw ServiceError(402, u"The case's organization has not enough credits"_s);

    ReportRecord *report = nullptr;
    const QString reportId = body.value(u"report_id"_s).toString();
    // A given report_id regenerates that report: it keeps its id, owner and creation time, and its
    // version goes up by one, say from 2 to 3. Without one, a new record is appended.
    if (!reportId.isEmpty()) {
        auto &reports = call.store.data().reports;
        const auto it = std::find_if(reports.begin(), reports.end(), [&](const auto &r) {
            return r.id == reportId && r.caseId == record.id;
        });
        if (it == reports.end())
            throw ServiceError(404, u"Report not found"_s);
        report = &*it;
        ++report->version;
    } else {
        ReportRecord fresh;
        fresh.id = ServiceStore::newId(u"report"_s);
        fresh.caseId = record.id;
        fresh.ownerId = call.userId;
        fresh.created = QDateTime::currentDateTimeUtc();
        call.store.data().reports.append(std::move(fresh));
        // Fetched after the append, since growing the list can move its elements.
        report = &call.store.data().reports.last();
    }
    report->name = body.value(u"report_name"_s).toString();
    report->workflow = workflow;
    report->instruction = body.value(u"instruction"_s).toString();
    // A regenerated report still holds the files of its previous version.
    report->fileIds.clear();
    for (const auto &id : body.value(u"file_ids"_s).toArray())
        report->fileIds.append(id.toString());
    // The sections are replaced as a whole, so edits made through the section routes do not
    // survive a regeneration. Without a template the report gets a single summary section.
    report->sections = base ? base->preview : QList<SectionRecord>{{u"Summary"_s, u"The report."_s}};
    report->readOnlyInstruction = base && base->readOnly;

    // The iterator found above is still valid, because only the reports list has changed since.
    org->availableCredits -= cost;
    const auto *user = call.store.findUser(call.userId);
    // The entry takes the names as they are now, so it does not depend on a later lookup of the
    // user, case or report. The report type stays empty when no template matched.
    call.store.data().usage.append({org->id, QDateTime::currentDateTimeUtc(), user ? user->name : QString(),
                                    record.name, base ? base->reportType : QString(), report->name, cost});
}

// Builds a custom template from the public one of the given type and the user's request. With a
// null `existing` it appends a new template; otherwise it overwrites that one in place. Both
// checks throw before the store is touched.
QJsonObject customTemplate(const RestCall &call, TemplateRecord *existing)
{
    const auto body = call.body();
    const QString type = body.value(u"report_type"_s).toString();
    const QString request = body.value(u"request"_s).toString();
    if (request.trimmed().isEmpty())
        throw ServiceError(400, u"The request is empty"_s);
    const auto &all = call.store.data().templates;
    // Only public templates can serve as the base, so a custom one is not built on another custom
    // one.
    const auto base = std::find_if(all.cbegin(), all.cend(), [&](const auto &t) {
        return t.accessType == u"public" && t.reportType == type;
    });
    if (base == all.cend())
        throw ServiceError(400, u"Unknown report type"_s);
    // A full copy: the public template stays as it is, and fields not set below, such as the
    // workflow and the preview, carry over.
    TemplateRecord custom = *base;
    if (existing) {
        // Id and creation time survive a regeneration, so the template can still be found under
        // its old id.
        custom.id = existing->id;
        custom.created = existing->created;
    } else {
        custom.id = ServiceStore::newId(u"tpl"_s);
        custom.created = QDateTime::currentDateTimeUtc();
    }
    // Derived from the public name each time, so the suffix does not pile up: "Summary" gives
    // "Summary (custom)" on the second regeneration too.
    custom.name = base->name + u" (custom)"_s;
    custom.accessType = u"custom"_s;
    custom.readOnly = false;
    custom.createdBy = call.userId;
    const auto orgs = call.store.activeMemberships(call.userId, TeamKind::Organization);
    // The first active organization shares the template with its members through visible().
    // Without one the id stays empty.
    custom.organizationId = orgs.isEmpty() ? QString() : orgs.first()->teamId;
    custom.request = request;
    custom.instruction = request;
    custom.updated = QDateTime::currentDateTimeUtc();
    if (existing) {
        *existing = custom;
    } else {
        call.store.data().templates.append(custom);
    }
    return wire::reportTemplate(custom, true);
}

} // namespace

void installReportRoutes(RestRoutes &routes)
{
    routes.add("POST", u"users/{uid}/case/{caseId}/report"_s, Guard::User, [](const RestCall &call) {
        createReport(call);
        return success();
    });
    routes.add("GET", u"users/{uid}/case/{caseId}/reports"_s, Guard::User, [](const RestCall &call) {
        const auto &record =
            call.store.requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"read"_s);
        QJsonArray reports;
        // Filtered by case and not by owner: reports other users made in the case are listed too.
        for (const auto &r : call.store.data().reports) {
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
                   // The id must be a copy, because the record behind the reference goes away in
                   // the next statement while the id is still needed for the conversations.
                   const QString id = reportOf(call, u"write"_s).id;
                   call.store.data().reports.removeIf([&](const auto &r) { return r.id == id; });
                   // Takes the conversations of all users about this report, as the test looks at
                   // the report id alone.
                   call.store.data().conversations.removeIf([&](const auto &c) { return c.reportId == id; });
                   return success();
               });
    routes.add("GET", u"users/{uid}/case/{caseId}/report/{reportId}/download/status"_s, Guard::User,
               [](const RestCall &call) {
                   const auto &report = reportOf(call, u"read"_s);
                   // Any stored status other than "ready" is reported as "processing".
                   return QJsonObject{{u"status"_s, report.status == u"ready" ? u"ready"_s : u"processing"_s},
                                      {u"report_id"_s, report.id}};
               });
    routes.add("PUT", u"users/{uid}/case/{caseId}/report/{reportId}/section"_s, Guard::User,
               [](const RestCall &call) {
                   auto &report = reportOf(call, u"write"_s);
                   const auto body = call.body();
                   const QString header = body.value(u"header"_s).toString();
                   if (header.trimmed().isEmpty())
                       throw ServiceError(400, u"A section header is required"_s);
                   // Headers are matched exactly, spaces and case included; trimming serves only
                   // the check for blank ones. A known header gets its text replaced, a new one is
                   // added at the end.
                   const auto it = std::find_if(report.sections.begin(), report.sections.end(),
                                                [&](const auto &s) { return s.header == header; });
                   if (it != report.sections.end())
                       it->markdown = body.value(u"markdown"_s).toString();
                   else
                       report.sections.append({header, body.value(u"markdown"_s).toString()});
                   return success();
               });
    routes.add("DELETE", u"users/{uid}/case/{caseId}/report/{reportId}/section"_s, Guard::User,
               [](const RestCall &call) {
                   auto &report = reportOf(call, u"write"_s);
                   const QString header = call.body().value(u"header"_s).toString();
                   // removeIf returns the number of removed sections, so zero means the header was
                   // unknown.
                   if (!report.sections.removeIf([&](const auto &s) { return s.header == header; }))
                       throw ServiceError(404, u"Section not found"_s);
                   return success();
               });
    routes.add("PUT", u"users/{uid}/case/{caseId}/report/{reportId}/order"_s, Guard::User,
               [](const RestCall &call) {
                   auto &report = reportOf(call, u"write"_s);
                   // The new order is collected apart from the report, so a refusal midway leaves
                   // the stored sections untouched. Only the headers are read from the body; the
                   // texts come from the stored sections. Stored A, B and a body naming B, A gives
                   // B, A.
                   QList<SectionRecord> ordered;
                   for (const auto &v : call.body().value(u"markdown"_s).toArray()) {
                       const QString header = v.toObject().value(u"header"_s).toString();
                       const auto it = std::find_if(report.sections.cbegin(), report.sections.cend(),
                                                    [&](const auto &s) { return s.header == header; });
                       if (it == report.sections.cend())
                           throw ServiceError(400, u"Unknown section \""_s + header + u'"');
                       ordered.append(*it);
                   }
                   // Without this comparison, a body naming one of two sections would silently
                   // drop the other.
                   if (ordered.size() != report.sections.size())
                       throw ServiceError(400, u"The order must name every section once"_s);
                   report.sections = ordered;
                   return success();
               });

    routes.addEnveloped("GET", u"report-template"_s, [](const RestCall &call) {
        const QString status = call.query(u"status"_s);
        QJsonArray list;
        for (const auto &t : call.store.data().templates) {
            // Visible templates count as active: no status or "active" lists them, any other value
            // gives an empty list with total 0.
            if (visible(call, t) && (status.isEmpty() || status == u"active"))
                list.append(wire::reportTemplate(t, false));
        }
        return QJsonObject{{u"list"_s, list}, {u"total"_s, list.size()}};
    });
    routes.addEnveloped("GET", u"report-template/{templateId}"_s, [](const RestCall &call) {
        return wire::reportTemplate(templateOf(call, call.param(u"templateId"_s)),
                                    call.query(u"data"_s) == u"true");
    });
    routes.addEnveloped("POST", u"report-template"_s,
                        [](const RestCall &call) { return customTemplate(call, nullptr); });
    routes.addEnveloped("POST", u"report-template/{templateId}"_s, [](const RestCall &call) {
        auto &existing = templateOf(call, call.param(u"templateId"_s));
        // A member of the author's organization can see the template and so gets past templateOf,
        // but is stopped here with 403.
        if (existing.accessType != u"custom" || existing.createdBy != call.userId)
            throw ServiceError(403, u"Only custom templates of their author can be regenerated"_s);
        // The reference stays valid throughout, since customTemplate appends nothing when it is
        // given an existing template.
        return customTemplate(call, &existing);
    });
}

} // namespace vesparo::local
