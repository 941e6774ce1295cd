/*
 * Converts report templates between JSON and two nested records: the template itself and the body
 * under its "data" key. Reading runs from the outside in, as the outer fromMap hands the nested
 * object to the body's fromMap, which in turn passes preview elements to MarkdownSectionResponse.
 * Writing and text rendering cover the same nesting. The two types share no state.
 */
#include "data/models/response/get_report_template_response/get_report_template_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReportTemplateDataResponse ReportTemplateDataResponse::fromMap(const QJsonObject &map)
{
    // Filled by position: id, instruction, preview, request. The three texts are interchangeable
    // to the compiler, so a wrong order among them shows up only as misplaced values.
    return {json::optString(map, u"id"_s), json::optString(map, u"instruction"_s),
            json::optList<MarkdownSectionResponse>(map, u"preview"_s, &MarkdownSectionResponse::fromMap),
            json::optString(map, u"request"_s)};
}

JsonMap ReportTemplateDataResponse::toMap() const
{
    // The preview list is wrapped in a JsonValue explicitly, while the texts beside it are passed
    // as they are.
    return {{u"id"_s, id},
            {u"instruction"_s, instruction},
            {u"preview"_s, JsonValue(preview)},
            {u"request"_s, request}};
}

QString ReportTemplateDataResponse::toString() const
{
    return textForm(u"ReportTemplateDataResponse", {{u"id", textOf(id)},
                                                    {u"instruction", textOf(instruction)},
                                                    {u"preview", textOf(preview)},
                                                    {u"request", textOf(request)}});
}

GetReportTemplateResponse GetReportTemplateResponse::fromMap(const QJsonObject &map)
{
    // Fifteen values have to follow the struct's declaration order. They run alphabetically by key
    // except read_only, which comes last, so a new key must not be sorted in here without moving
    // the member likewise. The id read here is the template's; the body has its own id, read from
    // the nested object.
    return {json::optString(map, u"access_type"_s),
            json::optString(map, u"created_at"_s),
            json::optString(map, u"created_by"_s),
            json::optInt(map, u"credits"_s),
            json::optRecord<ReportTemplateDataResponse>(map, u"data"_s, &ReportTemplateDataResponse::fromMap),
            json::optString(map, u"deleted_at"_s),
            json::optString(map, u"description"_s),
            json::optString(map, u"id"_s),
            json::optString(map, u"name"_s),
            json::optString(map, u"organization_id"_s),
            json::optString(map, u"report_type"_s),
            json::optString(map, u"status"_s),
            json::optString(map, u"updated_at"_s),
            json::optString(map, u"workflow"_s),
            json::optBool(map, u"read_only"_s)};
}

JsonMap GetReportTemplateResponse::toMap() const
{
    // Here each key is tied to a member by name, so a change of order in the struct leaves the
    // pairs correct. The body is nested under "data" rather than merged into this level, which
    // keeps the two "id" keys apart.
    return {{u"access_type"_s, accessType},
            {u"created_at"_s, createdAt},
            {u"created_by"_s, createdBy},
            {u"credits"_s, credits},
            {u"data"_s, JsonValue(data)},
            {u"deleted_at"_s, deletedAt},
            {u"description"_s, description},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"organization_id"_s, organizationId},
            {u"report_type"_s, reportType},
            {u"status"_s, status},
            {u"updated_at"_s, updatedAt},
            {u"workflow"_s, workflow},
            {u"read_only"_s, readOnly}};
}

QString GetReportTemplateResponse::toString() const
{
    // Labels use member names, so createdAt appears where the JSON has created_at. The body is
    // rendered through textOf as a nested value.
    return textForm(u"GetReportTemplateResponse", {{u"accessType", textOf(accessType)},
                                                   {u"createdAt", textOf(createdAt)},
                                                   {u"createdBy", textOf(createdBy)},
                                                   {u"credits", textOf(credits)},
                                                   {u"data", textOf(data)},
                                                   {u"deletedAt", textOf(deletedAt)},
                                                   {u"description", textOf(description)},
                                                   {u"id", textOf(id)},
                                                   {u"name", textOf(name)},
                                                   {u"organizationId", textOf(organizationId)},
                                                   {u"reportType", textOf(reportType)},
                                                   {u"status", textOf(status)},
                                                   {u"updatedAt", textOf(updatedAt)},
                                                   {u"workflow", textOf(workflow)},
                                                   {u"readOnly", textOf(readOnly)}});
}

} // namespace vesparo
