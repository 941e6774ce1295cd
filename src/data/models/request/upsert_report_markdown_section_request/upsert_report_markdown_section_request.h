/*
 * Defines the body that stores one report section, with conversions to JSON and text.
 */
#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// Writes one section, keyed by its header.
struct UpsertReportMarkdownSectionRequest {

    // Both members are plain strings: one left unset is written as an empty text, not skipped.
    QString header;
    QString markdown;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"header", &UpsertReportMarkdownSectionRequest::header);
        f.field(u"markdown", &UpsertReportMarkdownSectionRequest::markdown);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertReportMarkdownSectionRequest &) const = default;
};

} // namespace vesparo
