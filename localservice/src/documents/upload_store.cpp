#include "documents/upload_store.h"

#include "documents/document_store.h"
#include "store/service_store.h"
#include "store/store_support.h"

#include <QCryptographicHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

const UploadRecord &UploadStore::startUpload(const QString &userId, const QString &filename)
{
    if (filename.trimmed().isEmpty())
        throw ServiceError(400, u"A file name is required"_s);
    UploadRecord upload;
    upload.id = ServiceStore::newId(u"upload"_s);
    upload.userId = userId;
    upload.filename = filename;
    upload.path = u"uploads/"_s + upload.id;
    data().uploads.append(std::move(upload));
    return data().uploads.last();
}

UploadRecord &UploadStore::upload(const QString &userId, const QString &uploadId)
{
    auto *u = findById(data().uploads, uploadId);
    if (!u || u->userId != userId)
        throw ServiceError(404, u"Upload not found"_s);
    return *u;
}

QByteArray UploadStore::storePart(const QString &uploadId, qint64 part, const QByteArray &content)
{
    auto *u = findById(data().uploads, uploadId);
    if (!u)
        throw ServiceError(404, u"Upload not found"_s);
    const QByteArray etag = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    u->etags.insert(part, QString::fromLatin1(etag));
    u->sizes.insert(part, content.size());
    return etag;
}

const FileRecord &UploadStore::completeUpload(const QString &userId, const QString &uploadId,
                                              const QString &folderId, const QString &path,
                                              const QString &filename,
                                              const QList<std::pair<qint64, QString>> &parts)
{
    const auto &u = upload(userId, uploadId);
    if (path != u.path)
        throw ServiceError(400, u"The upload path does not match"_s);
    const QString caseId = service().documents().requireParent(userId, folderId, u"write"_s);
    qint64 size = 0;
    for (const auto &[number, etag] : parts) {
        if (u.etags.value(number) != etag || !u.etags.contains(number))
            throw ServiceError(400, u"Part "_s + QString::number(number) + u" was not uploaded"_s);
        size += u.sizes.value(number);
    }
    FileRecord file;
    file.id = ServiceStore::newId(u"file"_s);
    file.name = filename.isEmpty() ? u.filename : filename;
    file.ownerId = userId;
    file.parentId = folderId;
    file.caseId = caseId;
    file.size = size;
    file.pages = std::max<qint64>(1, size / 100000);
    file.tokens = size / 4;
    file.created = file.updated = QDateTime::currentDateTimeUtc();
    data().uploads.removeIf([&](const auto &r) { return r.id == uploadId; });
    return service().documents().addFile(std::move(file));
}

} // namespace vesparo::local
