#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

struct MarkdownSectionResponse;

// One section of a report or of a template preview. Its header is its key in every section call.
struct MarkdownSection {
    QString header;
    QString markdown;
    qint64 sort = 0;
    // "pending" while the service rebuilds the section.
    QString status;

    static MarkdownSection fromResponse(const MarkdownSectionResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const MarkdownSection &) const = default;
};

size_t qHash(const MarkdownSection &section, size_t seed = 0);

} // namespace vesparo
