/*
 * Defines the answer to a finished upload: a status text plus the records of the files concerned.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/file_response/file_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// The answer to completing an upload; "upserted" means stored.
struct CompleteUploadResponse {
    // Kept as received, so comparing it with "upserted" is left to the caller.
    std::optional<QString> status;
    // Needs a check before use: it can be unset, or set and empty.
    std::optional<QList<FileResponse>> files;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &CompleteUploadResponse::status);
        f.field(u"files", &CompleteUploadResponse::files);
    }

    static CompleteUploadResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CompleteUploadResponse &) const = default;
};

} // namespace vesparo
