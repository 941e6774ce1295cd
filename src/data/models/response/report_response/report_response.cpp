/*
 * Converts a report between JSON and its struct, and renders it as text. Most fields are plain
 * values, while the markdown sections form a nested list whose elements `MarkdownSectionResponse`
 * reads. Download links are written in full by `toMap` but take a separate path in `toString`.
 */
#include "data/models/response/report_response/report_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReportResponse ReportResponse::fromMap(const QJsonObject &map)
{
    // Seventeen values go in by position and must follow the header's order. The three download
    // links stand together and share a type, so mixing them up would compile and offer, say, the
    // CSV link as the DOCX one.
    return {json::optString(map, u"case_id"_s),
            json::optString(map, u"date_created"_s),
            json::optString(map, u"download_link"_s),
            json::optString(map, u"download_link_docx"_s),
            json::optString(map, u"download_link_csv"_s),
            json::optString(map, u"file_ids"_s),
            json::optString(map, u"id"_s),
            json::optString(map, u"name"_s),
            json::optString(map, u"owner_id"_s),
            json::optDouble(map, u"progress"_s),
            json::optString(map, u"status"_s),
            json::optString(map, u"workflow"_s),
            json::optString(map, u"instruction"_s),
            json::optInt(map, u"version"_s),
            json::optBool(map, u"enable_rebuild"_s),
            json::optList<MarkdownSectionResponse>(map, u"markdown"_s, &MarkdownSectionResponse::fromMap),
            json::optBool(map, u"is_read_only_instruction"_s)};
}

JsonMap ReportResponse::toMap() const
{
    // The links go out unchanged here, and so through `toJson` too; only `toString` treats them
    // differently.
    return {{u"case_id"_s, caseId},
            {u"date_created"_s, dateCreated},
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

QString ReportResponse::toString() const
{
    return textForm(u"ReportResponse", {{u"caseId", textOf(caseId)},
                                        {u"dateCreated", textOf(dateCreated)},
                                        {u"downloadLink", maskedQuery(downloadLink)},
                                        {u"downloadLinkDocx", maskedQuery(downloadLinkDocx)},
                                        {u"downloadLinkCsv", maskedQuery(downloadLinkCsv)},
                                        {u"fileIds", textOf(fileIds)},
                                        {u"id", textOf(id)},
                                        {u"name", textOf(name)},
                                        {u"ownerId", textOf(ownerId)},
                                        {u"progress", textOf(progress)},
                                        {u"status", textOf(status)},
                                        {u"workflow", textOf(workflow)},
                                        {u"instruction", textOf(instruction)},
                                        {u"version", textOf(version)},
                                        {u"enableRebuild", textOf(enableRebuild)},
                                        {u"markdown", textOf(markdown)},
                                        {u"isReadOnlyInstruction", textOf(isReadOnlyInstruction)}});
}

} // namespace vesparo
