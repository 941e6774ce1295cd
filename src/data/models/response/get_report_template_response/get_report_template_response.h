#pragma once

#include "core/json.h"
#include "data/models/response/markdown_section_response/markdown_section_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// A template's body, sent only when asked for with its data.
struct ReportTemplateDataResponse {
    std::optional<QString> id;
    std::optional<QString> instruction;
    std::optional<QList<MarkdownSectionResponse>> preview;
    std::optional<QString> request;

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
    std::optional<ReportTemplateDataResponse> data;
    std::optional<QString> deletedAt;
    std::optional<QString> description;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> organizationId;
    std::optional<QString> reportType;
    std::optional<QString> status;
    std::optional<QString> updatedAt;
    std::optional<QString> workflow;
    std::optional<bool> readOnly;

    static GetReportTemplateResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReportTemplateResponse &) const = default;
};

} // namespace vesparo
