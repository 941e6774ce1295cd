#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// The signed-in user's labels. The list is required: an answer without it is not a labels answer.
struct GetLabelsResponse {
    QList<QString> filesLabels;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"files_labels", &GetLabelsResponse::filesLabels);
    }

    static GetLabelsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetLabelsResponse &) const = default;
};

} // namespace vesparo
