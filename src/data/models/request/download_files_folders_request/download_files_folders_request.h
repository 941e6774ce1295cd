/*
 * Holds two separate id lists for one download and ties each to its JSON key; it can be written
 * but not read back, since no fromMap is declared.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// Files and folders to pack into one download.
struct DownloadFilesFoldersRequest {
    QList<QString> fileIds;
    QList<QString> folderIds;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"file_ids", &DownloadFilesFoldersRequest::fileIds);
        f.field(u"folder_ids", &DownloadFilesFoldersRequest::folderIds);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const DownloadFilesFoldersRequest &) const = default;
};

} // namespace vesparo
