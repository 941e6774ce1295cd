/*
 * Holds the rules for reports and report templates over lists shared with the rest of the service.
 * Building a report checks the case, prices the work by the workflow's template, queues the report
 * and charges the organization; finishDueBuilds later publishes the sections. A custom template is
 * copied from a public one and stays "pending" until enough status reads have passed. Methods
 * return references or pointers into the lists, which must not be kept across an append or a
 * removal.
 */
#include "reports/report_store.h"

#include "accounts/account_store.h"
#include "billing/billing_store.h"
#include "cases/case_store.h"
#include "conversations/conversation_store.h"
#include "store/service_store.h"
#include "teams/team_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

ReportRecord &ReportStore::report(const QString &userId, const QString &caseId, const QString &reportId,
                                  const QString &level)
{
    const auto &record = service().cases().requireCase(userId, caseId, Feature::Report, level);
    for (auto &r : data().reports) {
        // The case must match too; otherwise access to one case would open reports of another by
        // their id.
        if (r.id == reportId && r.caseId == record.id)
            return r;
    }
    throw ServiceError(404, u"Report not found"_s);
}

const ReportRecord &ReportStore::buildReport(const QString &userId, const QString &caseId,
                                             const ReportRequest &request)
{
    const auto &record = service().cases().requireCase(userId, caseId, Feature::Report, u"write"_s);
    const auto *base = templateForWorkflow(request.workflow);
    // "medical_report" costs the 10 credits of its template. A workflow without a template is
    // still built, for 1 credit.
    const qint64 cost = base ? base->credits : 1;
    // The payer is settled before any report is touched, so an exception here leaves the reports
    // as they were.
    auto &organization = service().billing().organizationToCharge(record.organizationId, cost);

    ReportRecord *report = nullptr;
    auto &reports = data().reports;
    if (!request.reportId.isEmpty()) {
        const auto it = std::find_if(reports.begin(), reports.end(), [&](const auto &r) {
            return r.id == request.reportId && r.caseId == record.id;
        });
        if (it == reports.end())
            throw ServiceError(404, u"Report not found"_s);
        report = &*it;
        // A new report has version 1. With the default limit of 3 it can be rebuilt to 2 and then
        // 3, and the next attempt gets 400.
        if (report->version >= data().rebuildLimit)
            throw ServiceError(400, u"The report has no rebuild left"_s);
        ++report->version;
    } else {
        ReportRecord fresh;
        fresh.id = ServiceStore::newId(u"report"_s);
        fresh.caseId = record.id;
        fresh.ownerId = userId;
        fresh.created = QDateTime::currentDateTimeUtc();
        reports.append(std::move(fresh));
        // The pointer is taken after the append, since appending may move the records.
        report = &reports.last();
    }
    // A rebuild replaces all of these fields; a value left empty in the request empties the field.
    report->name = request.name;
    report->workflow = request.workflow;
    report->instruction = request.instruction;
    report->fileIds = request.fileIds;
    // The result waits here and not in `sections`, so during a rebuild readers still see the
    // previous sections, and a new report shows none.
    report->builtSections = base ? base->preview : QList<SectionRecord>{{u"Summary"_s, u"The report."_s}};
    report->readOnlyInstruction = base && base->readOnly;
    report->status = u"queue"_s;
    report->progress = 0;
    report->readyAt = QDateTime::currentDateTimeUtc().addMSecs(data().reportBuildMs);

    const auto *user = service().accounts().findUser(userId);
    service().billing().charge(
        organization, {organization.id, QDateTime::currentDateTimeUtc(), user ? user->name : QString(),
                       record.name, base ? base->reportType : QString(), report->name, cost, userId});
    return *report;
}

void ReportStore::deleteReport(const QString &userId, const QString &caseId, const QString &reportId)
{
    // The id is copied because the record it comes from is destroyed by the next line, while the
    // conversations still need it afterwards.
    const QString id = report(userId, caseId, reportId, u"write"_s).id;
    data().reports.removeIf([&](const auto &r) { return r.id == id; });
    service().conversations().dropReport(id);
}

void ReportStore::finishDueBuilds()
{
    const auto now = QDateTime::currentDateTimeUtc();
    for (auto &r : data().reports) {
        // A report without a valid readyAt has no build under way and is left alone.
        if (r.status == u"queue" && r.readyAt.isValid() && r.readyAt <= now) {
            r.status = u"ready"_s;
            r.progress = 1.0;
            r.sections = r.builtSections;
            r.builtSections.clear();
        }
    }
}

// Takes no user and checks no access; that is up to the caller.
void ReportStore::dropCase(const QString &caseId)
{
    data().reports.removeIf([&](const auto &r) { return r.caseId == caseId; });
}

// Public templates, and the custom ones of the user or of the user's organizations.
bool ReportStore::isVisible(const QString &userId, const TemplateRecord &t) const
{
    // Status plays no part, so an inactive public template can still be read by its id. A custom
    // template without an organization is visible to its author alone.
    return t.accessType == u"public" || t.createdBy == userId ||
           (!t.organizationId.isEmpty() &&
            service().teams().membership(userId, TeamKind::Organization, t.organizationId));
}

TemplateRecord &ReportStore::readTemplateStatus(const QString &userId, const QString &templateId)
{
    auto &t = reportTemplate(userId, templateId);
    // With 2 reads set, the first leaves 1 and the template stays "pending"; the second reaches 0
    // and settles it. The counter drops only while the status is "pending".
    if (t.status == u"pending" && --t.pendingReads <= 0) {
        const QString &mark = data().failingGenerationMark;
        // The empty check matters: every string contains the empty string, so an empty mark would
        // fail each generation.
        t.status = !mark.isEmpty() && t.request.contains(mark) ? u"failed"_s : u"ready"_s;
        if (t.status == u"failed")
            t.preview.clear();
    }
    return t;
}

TemplateRecord &ReportStore::reportTemplate(const QString &userId, const QString &templateId)
{
    for (auto &t : data().templates) {
        if (t.id == templateId && isVisible(userId, t))
            return t;
    }
    throw ServiceError(404, u"Template not found"_s);
}

// Custom templates share the workflow of their base but are appended behind it, so the first match
// finds the base before its copies. Null means that no template has this workflow.
const TemplateRecord *ReportStore::templateForWorkflow(const QString &workflow) const
{
    const auto &all = data().templates;
    const auto it =
        std::find_if(all.cbegin(), all.cend(), [&](const auto &t) { return t.workflow == workflow; });
    return it == all.cend() ? nullptr : &*it;
}

const TemplateRecord &ReportStore::saveCustomTemplate(const QString &userId, const QString &reportType,
                                                      const QString &request, TemplateRecord *existing)
{
    if (request.trimmed().isEmpty())
        throw ServiceError(400, u"The request is empty"_s);
    const auto &all = data().templates;
    // Status is not checked, so the active template of a type has to come before a retired one.
    const auto base = std::find_if(all.cbegin(), all.cend(), [&](const auto &t) {
        return t.accessType == u"public" && t.reportType == reportType;
    });
    if (base == all.cend())
        throw ServiceError(400, u"Unknown report type"_s);
    TemplateRecord custom = *base;
    // Regenerating keeps only the id and the creation time. The rest is made anew, even from
    // another report type if the request names one.
    if (existing) {
        custom.id = existing->id;
        custom.created = existing->created;
    } else {
        custom.id = ServiceStore::newId(u"tpl"_s);
        custom.created = QDateTime::currentDateTimeUtc();
    }
    custom.name = base->name + u" (custom)"_s;
    custom.accessType = u"custom"_s;
    custom.readOnly = false;
    custom.createdBy = userId;
    const auto orgs = service().teams().activeMemberships(userId, TeamKind::Organization);
    // A user in several organizations shares the template with the first one listed only.
    custom.organizationId = orgs.isEmpty() ? QString() : orgs.first()->teamId;
    custom.request = request;
    custom.instruction = request;
    custom.updated = QDateTime::currentDateTimeUtc();
    // Generation runs in the background: the status moves on as the client reads it.
    custom.status = u"pending"_s;
    custom.pendingReads = data().templateGenerationReads;
    // Overwriting in place keeps the template's position and the caller's reference valid, whereas
    // a new one is appended and must be fetched from the list again.
    if (existing) {
        *existing = std::move(custom);
        return *existing;
    }
    data().templates.append(std::move(custom));
    return data().templates.last();
}

} // namespace vesparo::local
