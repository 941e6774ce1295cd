/*
 * Defines a report template and its optional body, so that a template can be held with or without
 * the larger content. The body type comes first because the template stores it by value and needs
 * its complete definition. Both are plain aggregates, and their fromMap functions fill them by
 * position.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/markdown_section_response/markdown_section_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// A template's body, sent only when asked for with its data.
struct ReportTemplateDataResponse {
    // Separate from the id of the template that contains this body; the two are never compared
    // here.
    std::optional<QString> id;
    std::optional<QString> instruction;
    // Unset and empty are different states: the first has no list at all, the second has a list
    // without sections.
    std::optional<QList<MarkdownSectionResponse>> preview;
    std::optional<QString> request;

    // Lists the body's own keys only; the template has a describe of its own.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &ReportTemplateDataResponse::id);
        f.field(u"instruction", &ReportTemplateDataResponse::instruction);
        f.field(u"preview", &ReportTemplateDataResponse::preview);
        f.field(u"request", &ReportTemplateDataResponse::request);
    }

    static ReportTemplateDataResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportTemplateDataResponse &) const = default;
};

// One report template, read from the envelope's data or from a template list.
struct GetReportTemplateResponse {
    std::optional<QString> accessType;
    std::optional<QString> createdAt;
    std::optional<QString> createdBy;
    std::optional<qint64> credits;
    // Check this before reading the instruction or preview, even when the other members are
    // filled.
    std::optional<ReportTemplateDataResponse> data;
    // Kept as text like the other times, so no date arithmetic or validity check has happened.
    std::optional<QString> deletedAt;
    std::optional<QString> description;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> organizationId;
    std::optional<QString> reportType;
    std::optional<QString> status;
    std::optional<QString> updatedAt;
    std::optional<QString> workflow;
    // Unset is a third state next to true and false, so callers have to choose what a missing
    // value means.
    std::optional<bool> readOnly;

    // The visitor gets the body as one field under "data", not as its separate members.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"access_type", &GetReportTemplateResponse::accessType);
        f.field(u"created_at", &GetReportTemplateResponse::createdAt);
        f.field(u"created_by", &GetReportTemplateResponse::createdBy);
        f.field(u"credits", &GetReportTemplateResponse::credits);
        f.field(u"data", &GetReportTemplateResponse::data);
        f.field(u"deleted_at", &GetReportTemplateResponse::deletedAt);
        f.field(u"description", &GetReportTemplateResponse::description);
        f.field(u"id", &GetReportTemplateResponse::id);
        f.field(u"name", &GetReportTemplateResponse::name);
        f.field(u"organization_id", &GetReportTemplateResponse::organizationId);
        f.field(u"report_type", &GetReportTemplateResponse::reportType);
        f.field(u"status", &GetReportTemplateResponse::status);
        f.field(u"updated_at", &GetReportTemplateResponse::updatedAt);
        f.field(u"workflow", &GetReportTemplateResponse::workflow);
        f.field(u"read_only", &GetReportTemplateResponse::readOnly);
    }

    static GetReportTemplateResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Includes the body, so the same template with and without its data compares as unequal.
    bool operator==(const GetReportTemplateResponse &) const = default;
};

} // namespace vesparo
