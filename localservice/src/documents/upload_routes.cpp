/*
 * Takes a multipart upload over HTTP in four steps: start it, ask for a signed address per part,
 * put the bytes there, then complete it with the list of parts. The handlers translate between
 * requests and UploadStore, which holds the state between the steps. Signing and checking share
 * one key and the helpers below, so both sides must build exactly the same text. The start,
 * signing and completion steps work for the calling user, while the PUT relies on the signature
 * alone. A last route hands out the bytes of a finished file.
 */
#include "documents/document_store.h"
#include "documents/document_wire.h"
#include "documents/upload_store.h"
#include "rest/rest_routes.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

constexpr qint64 kPresignLifetimeSecs = 3600;
constexpr qint64 kMaxParts = 10000;

// HMAC-SHA-256 in hex over method, path and expiry, parted by newlines. The path holds the upload
// id and part number, so an address signed for part 3 does not open part 4, nor can its expiry be
// moved.
QByteArray signature(const QByteArray &key, const QString &path, const QString &expires)
{
    return QMessageAuthenticationCode::hash("PUT\n" + path.toUtf8() + '\n' + expires.toUtf8(), key,
                                            QCryptographicHash::Sha256)
        .toHex();
}

// Leaves out the root URL, so the host does not enter the signature. Path "uploads/x" and part 3
// give "/storage/uploads/x/3".
QString storagePath(const QString &uploadPath, qint64 part)
{
    return u"/storage/"_s + uploadPath + u'/' + QString::number(part);
}

} // namespace

void installUploadRoutes(RestRoutes &routes)
{
    // Copied into the handlers, which run after this function has returned.
    const QByteArray key = routes.signingKey();

    routes.add("POST", u"users/{uid}/file/s3/multipart/upload_id"_s, Guard::User, [](const RestCall &call) {
        // Refers to the entry in the store's list, so it is read at once, before another upload
        // can be added.
        const auto &upload =
            call.store.uploads().startUpload(call.userId, call.body().value(u"filename"_s).toString());
        return QJsonObject{
            {u"status"_s, u"created"_s}, {u"upload_id"_s, upload.id}, {u"upload_path"_s, upload.path}};
    });

    // The upload path is issued as "uploads/<upload id>" and comes back as two segments.
    routes.add("GET", u"users/{uid}/file/s3/multipart/presign_url/{uploadId}/{partNumber}/{path1}/{path2}"_s,
               Guard::User, [key](const RestCall &call) {
                   // Throws 404 for an unknown id and for another user's upload alike.
                   const auto &upload = call.store.uploads().upload(call.userId, call.param(u"uploadId"_s));
                   if (call.param(u"path1"_s) + u'/' + call.param(u"path2"_s) != upload.path)
                       throw ServiceError(404, u"Upload not found"_s);
                   bool ok = false;
                   const qint64 part = call.param(u"partNumber"_s).toLongLong(&ok);
                   // `ok` is false for text that is no number or too large for 64 bits.
                   if (!ok || part < 1 || part > kMaxParts)
                       throw ServiceError(400, u"The part number must be 1 to 10000"_s);
                   const QString path = storagePath(upload.path, part);
                   const QString expires =
                       QString::number(QDateTime::currentSecsSinceEpoch() + kPresignLifetimeSecs);
                   const QString url = call.rootUrl + path + u"?X-Expires="_s + expires + u"&X-Signature="_s +
                                       QString::fromLatin1(signature(key, path, expires));
                   return QJsonObject{{u"status"_s, u"created"_s}, {u"presigned_url"_s, url}};
               });

    // The pre-signed address itself: no token, the signed query is the permission.
    routes.addRaw("PUT", u"storage/uploads/{uploadId}/{partNumber}"_s, Guard::Open,
                  [key](const RestCall &call) {
                      // Stays text, because the signature was made over these exact characters.
                      const QString expires = call.query(u"X-Expires"_s);
                      // Text that is no number becomes 0. The signing route starts at 1 and issues
                      // no address for 0, so the signature check refuses it.
                      const qint64 part = call.param(u"partNumber"_s).toLongLong();
                      // Must come out equal to the path signed above, where upload.path is
                      // "uploads/" and the id.
                      const QString path = storagePath(u"uploads/"_s + call.param(u"uploadId"_s), part);
                      const QByteArray given = call.query(u"X-Signature"_s).toLatin1();
                      // Comes before the expiry test, so an altered expiry is answered as a wrong
                      // signature, not as an expired address.
                      if (given.isEmpty() || given != signature(key, path, expires))
                          throw ServiceError(403, u"The signature does not match"_s);
                      // The last second still counts: an address signed at 1000 expires at 4600,
                      // works at 4600 and is refused at 4601.
                      if (expires.toLongLong() < QDateTime::currentSecsSinceEpoch())
                          throw ServiceError(403, u"The address has expired"_s);
                      const QByteArray etag =
                          call.store.uploads().storePart(call.param(u"uploadId"_s), part, call.request.body);
                      HttpResponse reply;
                      // Sent in quotes, as HTTP wants an entity tag; completeUpload strips them
                      // when the client sends the tag back.
                      reply.headers.append(std::pair<QByteArray, QByteArray>("ETag", '"' + etag + '"'));
                      return reply;
                  });

    // An uploaded file's "source_file" address: its bytes as stored.
    routes.addRaw("GET", u"storage/files/{fileId}"_s, Guard::Open, [](const RestCall &call) {
        const auto &files = std::as_const(call.store).data().files;
        const auto it = std::find_if(files.cbegin(), files.cend(),
                                     [&](const FileRecord &f) { return f.id == call.param(u"fileId"_s); });
        if (it == files.cend())
            throw ServiceError(404, u"File not found"_s);
        HttpResponse reply;
        reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/octet-stream"));
        reply.body = UploadStore::contentOf(*it);
        return reply;
    });

    routes.add(
        "POST", u"users/{uid}/folders/{folderId}/file/s3/multipart/upload_id/{uploadId}/{lastSegment}"_s,
        Guard::User, [](const RestCall &call) {
            const auto body = call.body();
            // Keeps the client's order, since completeUpload refuses a wrong order instead of
            // sorting. A missing part number reads as 0 and is refused there too.
            QList<std::pair<qint64, QString>> parts;
            for (const auto &v : body.value(u"parts"_s).toArray()) {
                const auto p = v.toObject();
                parts.append({p.value(u"part_number"_s).toInteger(), p.value(u"etag"_s).toString()});
            }
            const auto &file = call.store.uploads().completeUpload(
                call.userId, call.param(u"uploadId"_s), call.param(u"folderId"_s),
                body.value(u"path"_s).toString(), body.value(u"filename"_s).toString(), parts);
            // The reply carries the caller's own access to the file's case, worked out after the
            // file was added.
            return QJsonObject{
                {u"status"_s, u"upserted"_s},
                {u"files"_s,
                 QJsonArray{wire::file(file, call.store.documents().documentAccess(call.userId, file.caseId),
                                       call.rootUrl)}}};
        });
}

} // namespace vesparo::local
