/*
 * Groups several file updates into one request body, so that they go out together under one key.
 */
#pragma once

#include "core/json.h"
#include "data/models/request/update_file_request/update_file_request.h"

#include <QList>
#include <QString>

namespace vesparo {

// Label changes of several files at once.
struct BatchUpdateFilesRequest {
    // May be empty; `toMap` has no special case and writes the key then too.
    QList<UpdateFileRequest> files;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"files", &BatchUpdateFilesRequest::files);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const BatchUpdateFilesRequest &) const = default;
};

} // namespace vesparo
