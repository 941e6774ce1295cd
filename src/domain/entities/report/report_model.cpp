/*
 * Turns service answers, where each field read here may be absent, into plain value types with
 * defaults, and writes these out again as a map, a readable text and a hash. Each type follows the
 * same path: fromResponse fills it, toMap feeds the toJson of its header, and toString and qHash
 * read the same members. Sections nested in reports and template data pass through the two helpers
 * at the top. A new field must be added by hand to all four functions of its type; the defaulted
 * operator== picks it up by itself.
 */
#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/markdown_section_response/markdown_section_response.h"
#include "data/models/response/report_response/report_response.h"
#include "domain/entities/report/markdown_section.h"
#include "domain/entities/report/report_entity.h"
#include "domain/entities/report/report_template.h"
#include "domain/entities/report/report_template_data.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// An absent list and an empty one both give an empty result, so callers can't tell them apart
// afterwards. The order of the answer is kept.
QList<MarkdownSection> sectionsOf(const std::optional<QList<MarkdownSectionResponse>> &sections)
{
    QList<MarkdownSection> out;
    if (!sections)
        return out;
    out.reserve(sections->size());
    for (const auto &section : *sections)
        out.push_back(MarkdownSection::fromResponse(section));
    return out;
}

// Folds each item's hash into the running seed, so the order of the items counts, as it does in
// list equality. An empty list returns the seed unchanged.
template <typename T> size_t hashList(const QList<T> &list, size_t seed)
{
    for (const auto &item : list)
        seed = qHashMulti(seed, qHash(item));
    return seed;
}

} // namespace

// The values are matched by position to the declaration order header, markdown, sort, status.
// Three of them are strings, so swapping two would still compile and put the text in the wrong
// member.
MarkdownSection MarkdownSection::fromResponse(const MarkdownSectionResponse &r)
{
    return {r.header.value_or(QString()), r.markdown.value_or(QString()), r.sort.value_or(0),
            r.status.value_or(QString())};
}

JsonMap MarkdownSection::toMap() const
{
    return {{u"header"_s, header}, {u"markdown"_s, markdown}, {u"sort"_s, sort}, {u"status"_s, status}};
}

QString MarkdownSection::toString() const
{
    return textForm(
        u"MarkdownSection",
        {{u"header", header}, {u"markdown", markdown}, {u"sort", textOf(sort)}, {u"status", status}});
}

// Covers the same four members as the defaulted operator==, so equal sections get equal hashes.
size_t qHash(const MarkdownSection &s, size_t seed)
{
    return qHashMulti(seed, s.header, s.markdown, s.sort, s.status);
}

// Starts from a default report and assigns by name, so the order of these lines is free, unlike in
// the positional conversions of the other types here.
ReportEntity ReportEntity::fromResponse(const ReportResponse &r)
{
    ReportEntity report;
    report.caseId = r.caseId.value_or(QString());
    // Parsed only when present; otherwise the epoch set by the member's default stays. When the
    // parser throws, the half-filled local is discarded and the caller gets no report at all.
    if (r.dateCreated)
        report.dateCreated = iso8601::parseStrict(*r.dateCreated);
    report.downloadLink = r.downloadLink.value_or(QString());
    report.downloadLinkDocx = r.downloadLinkDocx.value_or(QString());
    report.downloadLinkCsv = r.downloadLinkCsv.value_or(QString());
    report.fileIds = r.fileIds.value_or(QString());
    report.id = r.id.value_or(QString());
    report.name = r.name.value_or(QString());
    report.ownerId = r.ownerId.value_or(QString());
    report.progress = r.progress.value_or(0);
    report.status = r.status.value_or(QString());
    report.workflow = r.workflow.value_or(QString());
    report.instruction = r.instruction.value_or(QString());
    report.version = r.version.value_or(0);
    report.enableRebuild = r.enableRebuild.value_or(false);
    // Each section takes its own defaults, so one with missing fields is kept rather than dropped.
    report.markdown = sectionsOf(r.markdown);
    report.isReadOnlyInstruction = r.isReadOnlyInstruction.value_or(false);
    return report;
}

// The keys are the snake_case wire names, while toString uses the member names. The date is
// reduced to its instant: 12:00 at +02:00 and 10:00 UTC give the same number, and the offset is
// not written. The three download links are written in full, query included.
JsonMap ReportEntity::toMap() const
{
    return {{u"case_id"_s, caseId},
            {u"date_created"_s, dateCreated.toMSecsSinceEpoch()},
            {u"download_link"_s, downloadLink},
            {u"download_link_docx"_s, downloadLinkDocx},
            {u"download_link_csv"_s, downloadLinkCsv},
            {u"file_ids"_s, fileIds},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"progress"_s, progress},
            {u"status"_s, status},
            {u"workflow"_s, workflow},
            {u"instruction"_s, instruction},
            {u"version"_s, version},
            {u"enable_rebuild"_s, enableRebuild},
            {u"markdown"_s, JsonValue(markdown)},
            {u"is_read_only_instruction"_s, isReadOnlyInstruction}};
}

// Unlike toMap, this passes the three links through maskedQuery and writes the date with its zone.
// A further link member should be masked here as well.
QString ReportEntity::toString() const
{
    return textForm(u"ReportEntity", {{u"caseId", caseId},
                                      {u"dateCreated", iso8601::toZoneKeepingString(dateCreated)},
                                      {u"downloadLink", maskedQuery(downloadLink)},
                                      {u"downloadLinkDocx", maskedQuery(downloadLinkDocx)},
                                      {u"downloadLinkCsv", maskedQuery(downloadLinkCsv)},
                                      {u"fileIds", fileIds},
                                      {u"id", id},
                                      {u"name", name},
                                      {u"ownerId", ownerId},
                                      {u"progress", textOf(progress)},
                                      {u"status", status},
                                      {u"workflow", workflow},
                                      {u"instruction", instruction},
                                      {u"version", textOf(version)},
                                      {u"enableRebuild", textOf(enableRebuild)},
                                      {u"markdown", textOf(markdown)},
                                      {u"isReadOnlyInstruction", textOf(isReadOnlyInstruction)}});
}

// The date is hashed by its instant because QDateTime equality also compares instants: 12:00 at
// +02:00 equals 10:00 UTC, and both must hash alike. The members are split over two calls, the
// result of the first seeding the second, and the sections are folded in last.
size_t qHash(const ReportEntity &r, size_t seed)
{
    seed = qHashMulti(seed, r.caseId, r.dateCreated.toMSecsSinceEpoch(), r.downloadLink, r.downloadLinkDocx,
                      r.downloadLinkCsv, r.fileIds, r.id, r.name, r.ownerId);
    seed = qHashMulti(seed, r.progress, r.status, r.workflow, r.instruction, r.version, r.enableRebuild,
                      r.isReadOnlyInstruction);
    return hashList(r.markdown, seed);
}

// Matched by position, two values per line, in the order the struct declares them; reordering its
// members would silently mix up the strings. An answer without the read-only flag gives false,
// which the struct treats as a customised template.
ReportTemplate ReportTemplate::fromResponse(const GetReportTemplateResponse &r)
{
    return {r.accessType.value_or(QString()),  r.credits.value_or(0),
            r.description.value_or(QString()), r.id.value_or(QString()),
            r.name.value_or(QString()),        r.organizationId.value_or(QString()),
            r.reportType.value_or(QString()),  r.status.value_or(QString()),
            r.workflow.value_or(QString()),    r.readOnly.value_or(false)};
}

// Credits and the read-only flag stay a number and a boolean here, while toString turns them into
// text.
JsonMap ReportTemplate::toMap() const
{
    return {{u"access_type"_s, accessType},
            {u"credits"_s, credits},
            {u"description"_s, description},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"organization_id"_s, organizationId},
            {u"report_type"_s, reportType},
            {u"status"_s, status},
            {u"workflow"_s, workflow},
            {u"read_only"_s, readOnly}};
}

QString ReportTemplate::toString() const
{
    return textForm(u"ReportTemplate", {{u"accessType", accessType},
                                        {u"credits", textOf(credits)},
                                        {u"description", description},
                                        {u"id", id},
                                        {u"name", name},
                                        {u"organizationId", organizationId},
                                        {u"reportType", reportType},
                                        {u"status", status},
                                        {u"workflow", workflow},
                                        {u"readOnly", textOf(readOnly)}});
}

// All ten members take part, as in the defaulted operator==. A changed status therefore changes
// the hash, so a template used as a hash key must not be edited in place.
size_t qHash(const ReportTemplate &t, size_t seed)
{
    return qHashMulti(seed, t.accessType, t.credits, t.description, t.id, t.name, t.organizationId,
                      t.reportType, t.status, t.workflow, t.readOnly);
}

// Positional again: the preview sits between the instruction and the request. An absent preview
// becomes an empty list.
ReportTemplateData ReportTemplateData::fromResponse(const ReportTemplateDataResponse &r)
{
    return {r.id.value_or(QString()), r.instruction.value_or(QString()), sectionsOf(r.preview),
            r.request.value_or(QString())};
}

// The preview is wrapped in JsonValue explicitly, as the sections of a report are, while the
// strings go in as they are.
JsonMap ReportTemplateData::toMap() const
{
    return {{u"id"_s, id},
            {u"instruction"_s, instruction},
            {u"preview"_s, JsonValue(preview)},
            {u"request"_s, request}};
}

QString ReportTemplateData::toString() const
{
    return textForm(
        u"ReportTemplateData",
        {{u"id", id}, {u"instruction", instruction}, {u"preview", textOf(preview)}, {u"request", request}});
}

// The three strings are hashed first and their result seeds the list, so an empty preview leaves
// that value as the final hash.
size_t qHash(const ReportTemplateData &d, size_t seed)
{
    return hashList(d.preview, qHashMulti(seed, d.id, d.instruction, d.request));
}

} // namespace vesparo
