/*
 * Names an uploaded file and its path together with the list of its parts, as the body of the
 * request that closes the upload.
 */
#pragma once

#include "core/json.h"
#include "data/models/request/part_request/part_request.h"

#include <QList>
#include <QString>

namespace vesparo {

// Completes an upload with every stored part, in part order.
struct CompleteUploadRequest {
    QString filename;
    // Nothing here sorts or checks the list, so whoever fills it puts part 1 before part 2.
    QList<PartRequest> parts;
    QString path;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"filename", &CompleteUploadRequest::filename);
        f.field(u"parts", &CompleteUploadRequest::parts);
        f.field(u"path", &CompleteUploadRequest::path);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CompleteUploadRequest &) const = default;
};

} // namespace vesparo
