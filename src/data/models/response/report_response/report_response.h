/*
 * Describes one report with its state, its download links and its sections. Scalars, links and the
 * nested section list all sit in one struct, which `fromMap` fills in declaration order.
 * `describe` tells links apart from ordinary fields, so that a visitor can handle them in its own
 * way.
 */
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
    // One text and not a list, so equality depends on the order of the ids: `a,b` and `b,a`
    // differ.
    std::optional<QString> fileIds;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> ownerId;
    // A fractional number with no range enforced here; absent is not the same as 0.
    std::optional<double> progress;
    std::optional<QString> status;
    std::optional<QString> workflow;
    std::optional<QString> instruction;
    std::optional<qint64> version;
    std::optional<bool> enableRebuild;
    // An absent list and an empty list are kept apart, so test for presence before walking the
    // sections.
    std::optional<QList<MarkdownSectionResponse>> markdown;
    std::optional<bool> isReadOnlyInstruction;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"case_id", &ReportResponse::caseId);
        f.field(u"date_created", &ReportResponse::dateCreated);
        // Links are announced through `link` instead of `field`, so a visitor used with this
        // record must offer both functions.
        f.link(u"download_link", &ReportResponse::downloadLink);
        f.link(u"download_link_docx", &ReportResponse::downloadLinkDocx);
        f.link(u"download_link_csv", &ReportResponse::downloadLinkCsv);
        f.field(u"file_ids", &ReportResponse::fileIds);
        f.field(u"id", &ReportResponse::id);
        f.field(u"name", &ReportResponse::name);
        f.field(u"owner_id", &ReportResponse::ownerId);
        f.field(u"progress", &ReportResponse::progress);
        f.field(u"status", &ReportResponse::status);
        f.field(u"workflow", &ReportResponse::workflow);
        f.field(u"instruction", &ReportResponse::instruction);
        f.field(u"version", &ReportResponse::version);
        f.field(u"enable_rebuild", &ReportResponse::enableRebuild);
        f.field(u"markdown", &ReportResponse::markdown);
        f.field(u"is_read_only_instruction", &ReportResponse::isReadOnlyInstruction);
    }

    static ReportResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportResponse &) const = default;
};

} // namespace vesparo
