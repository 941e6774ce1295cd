#pragma once

#include "core/json.h"
#include "data/models/response/markdown_section_response/markdown_section_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// One report of a case. Its source file ids travel as one comma-joined text.
struct ReportResponse {
    std::optional<QString> caseId;
    std::optional<QString> dateCreated;
    std::optional<QString> downloadLink;
    std::optional<QString> downloadLinkDocx;
    std::optional<QString> downloadLinkCsv;
    std::optional<QString> fileIds;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> ownerId;
    std::optional<double> progress;
    std::optional<QString> status;
    std::optional<QString> workflow;
    std::optional<QString> instruction;
    std::optional<qint64> version;
    std::optional<bool> enableRebuild;
    std::optional<QList<MarkdownSectionResponse>> markdown;
    std::optional<bool> isReadOnlyInstruction;

    static ReportResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportResponse &) const = default;
};

} // namespace vesparo
