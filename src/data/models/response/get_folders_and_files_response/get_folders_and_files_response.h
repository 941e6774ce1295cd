#pragma once

#include "core/json.h"
#include "data/models/response/file_response/file_response.h"
#include "data/models/response/folder_response/folder_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// The listing of one folder, also the answer to creating folders. A "failed" status is a refused listing.
struct GetFoldersAndFilesResponse {
    std::optional<QString> status;
    std::optional<QList<FileResponse>> files;
    std::optional<QList<FolderResponse>> folders;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &GetFoldersAndFilesResponse::status);
        f.field(u"files", &GetFoldersAndFilesResponse::files);
        f.field(u"folders", &GetFoldersAndFilesResponse::folders);
    }

    static GetFoldersAndFilesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetFoldersAndFilesResponse &) const = default;
};

} // namespace vesparo
