/*
 * Builds the fixed list of public report templates. A template's id, workflow and instruction are
 * derived from its type and name, and a retired one is an ordinary template given its own id,
 * workflow and an inactive status. ReportStore takes the first match when it looks up a workflow
 * or a type, so the order of the list matters.
 */
#include "reports/report_fixtures.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Type "pi" gives the id "tpl-pi" and the workflow "pi_report". buildReport finds the template,
// and with it the price, by that exact workflow string.
TemplateRecord publicTemplate(const QString &type, const QString &name, const QString &description,
                              qint64 credits, const QStringList &sections)
{
    TemplateRecord t;
    t.id = u"tpl-"_s + type;
    t.name = name;
    t.description = description;
    t.reportType = type;
    t.accessType = u"public"_s;
    t.workflow = type + u"_report"_s;
    t.createdBy = u"vesparo"_s;
    t.credits = credits;
    t.readOnly = true;
    t.instruction = u"Build a "_s + name.toLower() + u" from the selected records."_s;
    t.created = t.updated = QDateTime(QDate(2024, 1, 15), QTime(9, 0), Qt::UTC);
    // The preview doubles as content: buildReport copies these sections into the report it builds.
    for (const auto &header : sections)
        t.preview.append({header, u"*"_s + header + u" of the records appears here.*"_s, u"ready"_s});
    return t;
}

// Works on a copy: "tpl-pi" with "pi_report" becomes "tpl-pi-legacy" with "pi_report_legacy", so
// neither lookup by id nor by workflow confuses the two. The report type stays "pi", so a retired
// template must stand after the active one of its type, because saveCustomTemplate takes the first
// public match whatever its status.
TemplateRecord retired(TemplateRecord t)
{
    t.id += u"-legacy"_s;
    t.workflow += u"_legacy"_s;
    t.status = u"inactive"_s;
    return t;
}

} // namespace

QList<TemplateRecord> publicTemplates()
{
    return {
        publicTemplate(u"medical"_s, u"Medical Chronology"_s,
                       u"Every visit, provider and finding in date order."_s, 10,
                       {u"Summary"_s, u"Treatment Timeline"_s, u"Providers"_s}),
        publicTemplate(u"medmal"_s, u"Medical Malpractice Review"_s,
                       u"Standard of care, deviations and causation."_s, 15,
                       {u"Summary"_s, u"Standard of Care"_s, u"Deviations"_s, u"Causation"_s}),
        publicTemplate(u"pi"_s, u"Personal Injury Summary"_s,
                       u"Injuries, treatment and damages at a glance."_s, 10,
                       {u"Summary"_s, u"Injuries"_s, u"Medical Expenses"_s}),
        publicTemplate(u"ssdi"_s, u"SSDI Disability Analysis"_s,
                       u"Impairments measured against the listings."_s, 12,
                       {u"Summary"_s, u"Impairments"_s, u"Functional Limitations"_s}),
        publicTemplate(u"va"_s, u"VA Claim Evidence Review"_s, u"Service connection and rating evidence."_s,
                       12, {u"Summary"_s, u"Service Connection"_s, u"Rating Evidence"_s}),
        publicTemplate(u"mt"_s, u"Mass Tort Exposure Review"_s,
                       u"Exposure, diagnosis and latency per claimant."_s, 2,
                       {u"Summary"_s, u"Exposure"_s, u"Diagnosis"_s}),
        // A type this client has no name for: listed after the known ones.
        publicTemplate(u"wc"_s, u"Workers' Compensation Review"_s,
                       u"Work injury and return-to-work evidence."_s, 1, {u"Summary"_s, u"Work Injury"_s}),
        // Retired: never offered.
        retired(publicTemplate(u"pi"_s, u"Legacy Injury Digest"_s, u"The former injury summary."_s, 8,
                               {u"Summary"_s})),
    };
}

} // namespace vesparo::local
