#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// The body of the DELETE of files and folders. The service names the file ids
// "files_ids" here.
struct DeleteFilesFoldersRequest {
    QList<QString> fileIds;
    QList<QString> folderIds;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"files_ids", &DeleteFilesFoldersRequest::fileIds, u"fileIds");
        f.field(u"folder_ids", &DeleteFilesFoldersRequest::folderIds);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const DeleteFilesFoldersRequest &) const = default;
};

} // namespace vesparo
