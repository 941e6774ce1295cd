/*
 * Carries an upload from its start to a file in a folder. Parts gather in the upload record under
 * their numbers; completeUpload checks them against the client's list, copies them into a new
 * file, drops the upload and starts a timer that later calls finishProcessing. Its checks throw
 * before the upload is removed, so after a refusal the parts are still there and the completion
 * can be tried again.
 */
#include "documents/upload_store.h"

#include "documents/document_store.h"
#include "store/service_store.h"
#include "store/store_support.h"

#include <QCryptographicHash>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QString partText(qint64 number) { return u"Part "_s + QString::number(number); }

} // namespace

// Trims only for the test; the name is kept as given. The result refers to the list's last entry
// and holds until the list changes.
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

// Unknown and foreign uploads get the same answer, so a caller can't learn that another user's id
// exists.
UploadRecord &UploadStore::upload(const QString &userId, const QString &uploadId)
{
    auto *u = findById(data().uploads, uploadId);
    if (!u || u->userId != userId)
        throw ServiceError(404, u"Upload not found"_s);
    return *u;
}

// Takes no user, unlike upload(): the route has checked the signature before it calls this. Parts
// are keyed by number, so they may arrive in any order.
QByteArray UploadStore::storePart(const QString &uploadId, qint64 part, const QByteArray &content)
{
    auto *u = findById(data().uploads, uploadId);
    if (!u)
        throw ServiceError(404, u"Upload not found"_s);
    QByteArray etag = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    u->parts.insert(part, StoredPart{content, QString::fromLatin1(etag)});
    return etag;
}

const FileRecord &UploadStore::completeUpload(const QString &userId, const QString &uploadId,
                                              const QString &folderId, const QString &path,
                                              const QString &filename,
                                              const QList<std::pair<qint64, QString>> &parts)
{
    // Points into the upload list, so it must not be used after the removal further down; the file
    // name is read before that.
    const auto &u = upload(userId, uploadId);
    if (path != u.path)
        throw ServiceError(400, u"The upload path does not match"_s);
    // Throws unless the user may write to the folder, and supplies the case the file will belong
    // to.
    const QString caseId = service().documents().requireParent(userId, folderId, u"write"_s);
    FileRecord file;
    qint64 size = 0;
    qint64 previous = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto &[number, given] = parts[i];
        // Starting from 0, this refuses numbers below 1, repeats and steps back. Gaps are fine: 1,
        // 3, 7 passes, 1, 1 does not.
        if (number <= previous)
            throw ServiceError(400, u"The list of parts was not in ascending order"_s);
        previous = number;
        const auto stored = u.parts.constFind(number);
        if (stored == u.parts.cend())
            throw ServiceError(400, partText(number) + u" was not uploaded"_s);
        QString etag = given;
        etag.remove(u'"');
        if (etag != stored->etag)
            throw ServiceError(400,
                               u"The entity tag of "_s + partText(number).toLower() + u" does not match"_s);
        // The last listed part is exempt, so a single part may have any size. 5242880 bytes
        // followed by 10 pass; the other way round they fail.
        if (i + 1 < parts.size() && stored->bytes.size() < kMinPartBytes)
            throw ServiceError(400,
                               partText(number) + u" is smaller than the minimum allowed size of 5 MiB"_s);
        size += stored->bytes.size();
        // Parts stay separate pieces here; contentOf joins them when the bytes are asked for.
        file.content.append(stored->bytes);
    }
    file.id = ServiceStore::newId(u"file"_s);
    file.name = filename.isEmpty() ? u.filename : filename;
    file.ownerId = userId;
    file.parentId = folderId;
    file.caseId = caseId;
    file.size = size;
    file.status = u"queue"_s;
    // Estimates from the size alone: 250000 bytes give 2 pages and 62500 tokens. Anything under
    // 200000 bytes, even an empty file, counts as 1 page.
    file.pages = std::max<qint64>(1, size / 100000);
    file.tokens = size / 4;
    file.created = file.updated = QDateTime::currentDateTimeUtc();
    data().uploads.removeIf([&](const auto &r) { return r.id == uploadId; });
    const FileRecord &added = service().documents().addFile(std::move(file));
    // Captures a copy of the id, not the record, which may be moved or gone when the timer fires.
    QTimer::singleShot(m_processingDelay, &m_timers, [this, id = added.id] { finishProcessing(id); });
    return added;
}

// Looks the file up anew and changes it only while it is still "queue", so a late timer leaves any
// other status alone.
void UploadStore::finishProcessing(const QString &fileId)
{
    // The file may have been deleted meanwhile, or the data replaced by a seed.
    if (auto *file = findById(data().files, fileId); file && file->status == u"queue"_s) {
        file->status = u"ready"_s;
        file->updated = QDateTime::currentDateTimeUtc();
    }
}

QByteArray UploadStore::contentOf(const FileRecord &file) { return file.content.join(); }

} // namespace vesparo::local
