/*
 * Supplies demonstration reports and report templates as JSON, under the same keys that
 * readReportSeed and readTemplateSeed read. The reports are chosen by case id and name workflows
 * of public templates. The templates are the same two for whichever user ids are passed in, one
 * created by each user.
 */
#include "report_detail/report_detail_demo_seed.h"
#include "store/demo_seed_parts.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Sets no status, so a section seeded from it keeps the record's default, "ready".
QJsonObject section(const QString &header, const QString &markdown)
{
    return {{u"header"_s, header}, {u"markdown"_s, markdown}};
}

} // namespace

QJsonArray demoReports(const QString &caseId)
{
    if (caseId == u"case-carter")
        return {QJsonObject{{u"id"_s, u"report-carter-chronology"_s},
                            {u"name"_s, u"Medical Chronology"_s},
                            {u"workflow"_s, u"medical_report"_s},
                            {u"instruction"_s, u"Focus on the lumbar injury."_s},
                            {u"file_ids"_s, QJsonArray{u"file-er-visit"_s, u"file-mri"_s}},
                            {u"markdown"_s, demoChronologySections()}}};
    if (caseId == u"case-stone")
        return {QJsonObject{
            {u"id"_s, u"report-stone-summary"_s},
            {u"name"_s, u"Personal Injury Summary"_s},
            {u"workflow"_s, u"pi_report"_s},
            {u"file_ids"_s, QJsonArray{u"file-discharge"_s}},
            {u"markdown"_s, QJsonArray{section(u"Summary"_s, u"Discharged in stable condition."_s)}}}};
    // A case id without demonstration reports gives an empty array, not an error.
    return {};
}

QJsonArray demoTemplates(const QString &demoUserId, const QString &secondUserId)
{
    // Each report_type has to name an active public template, as "pi" and "medical" do:
    // readTemplateSeed copies workflow, credits and preview from it, and without a match the copy
    // would be left with bare defaults.
    return {QJsonObject{{u"id"_s, u"tpl-demo-spine"_s},
                        {u"name"_s, u"Spine Injury Outline"_s},
                        {u"description"_s, u"Our outline for spinal injuries."_s},
                        {u"report_type"_s, u"pi"_s},
                        {u"created_by"_s, demoUserId},
                        {u"request"_s, u"Outline the spinal injuries and their treatment."_s}},
            QJsonObject{{u"id"_s, u"tpl-second-timeline"_s},
                        {u"name"_s, u"Short Timeline"_s},
                        {u"description"_s, u"A one-page timeline."_s},
                        {u"report_type"_s, u"medical"_s},
                        {u"created_by"_s, secondUserId},
                        {u"request"_s, u"A one-page timeline of the treatment."_s}}};
}

} // namespace vesparo::local
