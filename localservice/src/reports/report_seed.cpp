/*
 * Turns seed JSON into report and template records and appends them to the service's data. Reports
 * take their case and owner from the case record passed in. Custom templates start as a copy of a
 * public one, so the public templates must already be in the data when readTemplateSeed runs.
 */
#include "store/seed_reader.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readReportSeed(SeedReader &seed, const QJsonObject &r, const CaseRecord &record,
                    const QDateTime &created)
{
    ReportRecord report;
    report.id = seed.idOr(r, u"report"_s);
    report.caseId = record.id;
    report.ownerId = record.ownerId;
    report.name = seed.text(r, u"name"_s);
    report.workflow = seed.text(r, u"workflow"_s);
    report.instruction = seed.text(r, u"instruction"_s);
    // A seeded "queue" report gets no readyAt, so finishDueBuilds passes over it and it stays
    // queued until it is rebuilt.
    if (!seed.text(r, u"status"_s).isEmpty())
        report.status = seed.text(r, u"status"_s);
    report.fileIds = seed.texts(r, u"file_ids"_s);
    for (const auto &s : r.value(u"markdown"_s).toArray()) {
        SectionRecord section{seed.text(s.toObject(), u"header"_s), seed.text(s.toObject(), u"markdown"_s)};
        if (!seed.text(s.toObject(), u"status"_s).isEmpty())
            section.status = seed.text(s.toObject(), u"status"_s);
        report.sections.append(std::move(section));
    }
    report.created = created;
    seed.data().reports.append(std::move(report));
}

void readTemplateSeed(SeedReader &seed, const QJsonObject &t)
{
    // A user's own template, made from the public one of its type as the service makes them.
    const QString type = seed.text(t, u"report_type"_s);
    const auto &all = seed.data().templates;
    const auto base = std::find_if(all.cbegin(), all.cend(), [&](const TemplateRecord &p) {
        return p.accessType == u"public" && p.reportType == type && p.status == u"active";
    });
    // With a match, credits, workflow, preview and dates come from the public template. Without
    // one the defaults apply, such as 1 credit and no preview.
    TemplateRecord custom = base == all.cend() ? TemplateRecord{} : *base;
    custom.id = seed.idOr(t, u"tpl"_s);
    custom.name = seed.text(t, u"name"_s);
    custom.description = seed.text(t, u"description"_s);
    custom.reportType = type;
    custom.accessType = u"custom"_s;
    custom.readOnly = false;
    custom.status = u"active"_s;
    custom.createdBy = seed.text(t, u"created_by"_s);
    custom.request = seed.text(t, u"request"_s);
    custom.instruction = custom.request;
    // The record is complete by now, as appending may move the list and leave `base` invalid.
    seed.data().templates.append(std::move(custom));
}

} // namespace vesparo::local
