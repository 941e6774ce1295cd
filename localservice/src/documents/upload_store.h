#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

#include <QObject>

#include <chrono>

namespace vesparo::local {

// Multipart uploads, with the rules of the object storage behind them: a part put through its pre-signed
// address is kept byte for byte and answered with its MD5 as entity tag; the completion assembles the
// listed parts in order into a file of a folder the user may write to, and refuses, as the real storage
// does, parts out of order, a part that was not uploaded, an entity tag that does not match, and a part
// under 5 MiB that is not the last. A completed file is "queue" until its processing ends a moment later,
// then "ready".
class UploadStore final : public FeatureStore {
public:
    static constexpr qint64 kMinPartBytes = 5 * 1024 * 1024;

    explicit UploadStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    const UploadRecord &startUpload(const QString &userId, const QString &filename);
    UploadRecord &upload(const QString &userId, const QString &uploadId); // 404 unless the user's
    // Keeps a part's bytes; answers its entity tag (the hex MD5, unquoted). 404 for an unknown upload.
    QByteArray storePart(const QString &uploadId, qint64 part, const QByteArray &content);
    // `parts` are (part number, entity tag) as the client lists them; quotes around a tag are allowed.
    const FileRecord &completeUpload(const QString &userId, const QString &uploadId, const QString &folderId,
                                     const QString &path, const QString &filename,
                                     const QList<std::pair<qint64, QString>> &parts);

    // How long a completed file stays "queue"; zero or more.
    void setProcessingDelay(std::chrono::milliseconds delay) { m_processingDelay = delay; }
    std::chrono::milliseconds processingDelay() const { return m_processingDelay; }

    // A stored file's bytes, assembled.
    static QByteArray contentOf(const FileRecord &file);

private:
    void finishProcessing(const QString &fileId);

    std::chrono::milliseconds m_processingDelay{1500};
    // The context of the processing timers: they go with the store.
    QObject m_timers;
};

} // namespace vesparo::local
