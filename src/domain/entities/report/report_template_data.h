#pragma once

#include "core/json.h"
#include "domain/entities/report/markdown_section.h"

#include <QList>
#include <QString>

namespace vesparo {

struct ReportTemplateDataResponse;

// A template's body: the instruction a report is sent with, the preview sections, and the user's text a
// custom template was generated from.
struct ReportTemplateData {
    QString id;
    QString instruction;
    QList<MarkdownSection> preview;
    QString request;

    static ReportTemplateData fromResponse(const ReportTemplateDataResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportTemplateData &) const = default;
};

size_t qHash(const ReportTemplateData &data, size_t seed = 0);

} // namespace vesparo
