#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

// Multipart uploads: started by a user, parts stored through pre-signed addresses, completed into a file
// of a folder the user may write to.
class UploadStore final : public FeatureStore {
public:
    explicit UploadStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    const UploadRecord &startUpload(const QString &userId, const QString &filename);
    UploadRecord &upload(const QString &userId, const QString &uploadId); // 404 unless the user's
    // Keeps a part's size and entity tag (its MD5, hex); answers the tag. 404 for an unknown upload.
    QByteArray storePart(const QString &uploadId, qint64 part, const QByteArray &content);
    const FileRecord &completeUpload(const QString &userId, const QString &uploadId, const QString &folderId,
                                     const QString &path, const QString &filename,
                                     const QList<std::pair<qint64, QString>> &parts);
};

} // namespace vesparo::local
