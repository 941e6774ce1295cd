/*
 * Carries one section's header, markdown text, sort number and status, as the list element of
 * `ReportResponse::markdown`.
 */
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// One section of a report or of a template preview.
struct MarkdownSectionResponse {
    std::optional<QString> header;
    std::optional<QString> markdown;
    // Only carried as data: the conversions here do not order sections by it, and as an optional
    // it may be absent.
    std::optional<qint64> sort;
    std::optional<QString> status;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"header", &MarkdownSectionResponse::header);
        f.field(u"markdown", &MarkdownSectionResponse::markdown);
        f.field(u"sort", &MarkdownSectionResponse::sort);
        f.field(u"status", &MarkdownSectionResponse::status);
    }

    static MarkdownSectionResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const MarkdownSectionResponse &) const = default;
};

} // namespace vesparo
