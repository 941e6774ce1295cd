/*
 * Shapes report and template records into the JSON that clients receive. Reports and template
 * previews share one section format, numbered by position in the list. The functions only read the
 * records, so a caller that wants due builds or pending generations to show must advance them in
 * the store first.
 */
#include "reports/report_wire.h"

#include "report_detail/report_detail_demo_seed.h"
#include "rest/wire_shapes.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

QJsonObject section(const SectionRecord &s, qint64 sort, const QString &rootUrl)
{
    return {{u"header"_s, s.header},
            {u"markdown"_s, withViewerAddress(s.markdown, rootUrl)},
            {u"sort"_s, sort},
            {u"status"_s, s.status}};
}

QJsonObject report(const ReportRecord &r, const QString &rootUrl)
{
    // The id "report-carter-chronology" gives links ending in
    // "/storage/reports/report-carter-chronology.pdf", and likewise for docx and csv. They are
    // null until the report is "ready", also while a rebuild is queued.
    const QString link = rootUrl + u"/storage/reports/"_s + r.id;
    QJsonArray sections;
    for (qsizetype i = 0; i < r.sections.size(); ++i)
        sections.append(section(r.sections[i], i + 1, rootUrl));
    const bool ready = r.status == u"ready";
    // file_ids goes out as one string, such as "file-er-visit,file-mri", although a build request
    // brings it as an array. Sections still waiting in builtSections are not sent.
    return {{u"case_id"_s, r.caseId},
            {u"date_created"_s, iso(r.created)},
            {u"download_link"_s, ready ? QJsonValue(link + u".pdf"_s) : QJsonValue()},
            {u"download_link_docx"_s, ready ? QJsonValue(link + u".docx"_s) : QJsonValue()},
            {u"download_link_csv"_s, ready ? QJsonValue(link + u".csv"_s) : QJsonValue()},
            {u"file_ids"_s, r.fileIds.join(u',')},
            {u"id"_s, r.id},
            {u"name"_s, r.name},
            {u"owner_id"_s, r.ownerId},
            {u"progress"_s, r.progress},
            {u"status"_s, r.status},
            {u"workflow"_s, r.workflow},
            {u"instruction"_s, r.instruction},
            {u"version"_s, r.version},
            {u"enable_rebuild"_s, r.enableRebuild},
            {u"markdown"_s, sections},
            {u"is_read_only_instruction"_s, r.readOnlyInstruction}};
}

QJsonObject reportTemplate(const TemplateRecord &t, bool withData)
{
    // deleted_at is null in every answer, as the record holds no deletion time.
    QJsonObject out{{u"access_type"_s, t.accessType},
                    {u"created_at"_s, iso(t.created)},
                    {u"created_by"_s, t.createdBy},
                    {u"credits"_s, t.credits},
                    {u"deleted_at"_s, QJsonValue()},
                    {u"description"_s, t.description},
                    {u"id"_s, t.id},
                    {u"name"_s, t.name},
                    {u"organization_id"_s, orNull(t.organizationId)},
                    {u"report_type"_s, t.reportType},
                    {u"status"_s, t.status},
                    {u"updated_at"_s, iso(t.updated)},
                    {u"workflow"_s, t.workflow},
                    {u"read_only"_s, t.readOnly}};
    // Instruction, request and preview are sent only on demand, which keeps lists small. The data
    // object has an id of its own, "tpl-pi-data" for "tpl-pi".
    if (withData) {
        QJsonArray preview;
        for (qsizetype i = 0; i < t.preview.size(); ++i)
            preview.append(section(t.preview[i], i + 1, {}));
        out.insert(u"data"_s, QJsonObject{{u"id"_s, QString(t.id + u"-data"_s)},
                                          {u"instruction"_s, t.instruction},
                                          {u"preview"_s, preview},
                                          {u"request"_s, t.request}});
    }
    return out;
}

} // namespace vesparo::local::wire
