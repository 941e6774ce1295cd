/*
 * Holds a list of templates beside a separately received total.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// The envelope's data of the template list.
struct GetReportTemplateListResponse {
    std::optional<QList<GetReportTemplateResponse>> list;
    // Nothing here ties this to the length of list: a list of 20 templates with a total of 57 is a
    // valid value. Use the list's own size when looping over it.
    std::optional<qint64> total;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"list", &GetReportTemplateListResponse::list);
        f.field(u"total", &GetReportTemplateListResponse::total);
    }

    static GetReportTemplateListResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetReportTemplateListResponse &) const = default;
};

} // namespace vesparo
