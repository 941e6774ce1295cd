/*
 * Drives multipart uploads the way a client does: get an upload id and path, ask for a signed
 * address per part, put the parts there, then complete the upload with the list of part numbers
 * and entity tags. The fixture keeps the id and path of the current upload, so open() must come
 * before presign(), put() or complete(). The tests cover the signed addresses, the assembly of the
 * file, its change from queue to ready, refused completions and injected entity tag faults.
 */
#include "documents/upload_store.h"
#include "rest_api_fixture.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

constexpr qsizetype kMiB = 1024 * 1024;

// Gives repeatable content that differs by seed and position, so swapped or lost parts show up in
// a comparison. The i / 251 term breaks the 256-byte cycle of i * 7: with seed 1, byte 0 is 31,
// but byte 256 is 32.
QByteArray bytes(qsizetype size, int seed)
{
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed * 31 + i / 251) & 0xFF);
    return out;
}

QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// A multipart upload into the demo user's "Medical" folder of the Carter case, driven part by part.
class UploadRoutesTest : public RestApiTest {
protected:
    static inline const QString kFolder = u"folder-carter-medical"_s;

    // Overwrites the id and path of any earlier upload, so the other helpers then work on the new
    // one. A failed ASSERT leaves only this method, and the calling test goes on.
    void open(const QString &filename = u"scan.pdf"_s)
    {
        const auto acquired = send("POST", u"users/user-demo/file/s3/multipart/upload_id"_s,
                                   QJsonDocument(QJsonObject{{u"filename"_s, filename}}).toJson());
        uploadId = acquired.json[u"upload_id"_s].toString();
        uploadPath = acquired.json[u"upload_path"_s].toString();
        ASSERT_FALSE(uploadId.isEmpty());
    }
    QString presign(qint64 part)
    {
        const auto answer = get(u"users/user-demo/file/s3/multipart/presign_url/"_s + uploadId + u'/' +
                                QString::number(part) + u'/' + uploadPath);
        EXPECT_EQ(answer.json[u"status"_s].toString(), u"created"_s);
        return answer.json[u"presigned_url"_s].toString();
    }
    // Sent without an Authorization header, since the signature in the address is what admits the
    // request. The address is absolute, and send() uses it as it stands.
    Reply put(qint64 part, const QByteArray &content) { return send("PUT", presign(part), content, {}); }
    Reply complete(const QList<std::pair<qint64, QString>> &parts)
    {
        QJsonArray list;
        for (const auto &[number, etag] : parts)
            list.append(QJsonObject{{u"part_number"_s, number}, {u"etag"_s, etag}});
        const QJsonObject body{{u"filename"_s, u"scan.pdf"_s}, {u"parts"_s, list}, {u"path"_s, uploadPath}};
        return send("POST",
                    u"users/user-demo/folders/"_s + kFolder + u"/file/s3/multipart/upload_id/"_s + uploadId +
                        u"/none"_s,
                    QJsonDocument(body).toJson());
    }
    // Gives null for an unknown id, so check the result before dereferencing it.
    const local::FileRecord *stored(const QString &fileId) const
    {
        for (const auto &f : std::as_const(store).data().files) {
            if (f.id == fileId)
                return &f;
        }
        return nullptr;
    }

    // The file's status as the folder's listing shows it.
    QString listedStatus(const QString &fileId)
    {
        const auto listing = get(u"users/user-demo/case_folders_and_files?parent_id="_s + kFolder);
        for (const auto &f : listing.json[u"files"_s].toArray()) {
            if (f[u"id"_s].toString() == fileId)
                return f[u"status"_s].toString();
        }
        // A file that is not listed gives an empty status, which matches neither queue nor ready.
        return {};
    }

    QString uploadId;
    QString uploadPath;
};

TEST_F(UploadRoutesTest, PartsGoOnlyToTheirSignedAddressesAndComeBackWithTheirMd5)
{
    open();
    const QString url = presign(1);
    ASSERT_TRUE(url.startsWith(service.rootUrl() + u"/storage/"_s)) << url.toStdString();
    const QByteArray content = bytes(1000, 1);
    // Each variant changes one thing about the signed address: its last four characters, the part
    // number, the expiry or the whole query. Putting a 9 before the expiry digits turns a value
    // such as 600 into 9600. If a replacement found nothing to match, the address would stay valid
    // and the 403 check would fail, so a changed address format cannot go unnoticed.
    QString tampered = url;
    tampered.replace(tampered.size() - 4, 4, u"0000"_s);
    QString otherPart = url;
    otherPart.replace(u"/1?"_s, u"/2?"_s);
    QString longer = url;
    longer.replace(u"X-Expires="_s, u"X-Expires=9"_s);
    for (const auto &address : {tampered, otherPart, longer, url.left(url.indexOf(u'?'))})
        EXPECT_EQ(send("PUT", address, content, {}).status, 403) << address.toStdString();

    const auto reply = send("PUT", url, content, {});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.etag, '"' + md5(content).toLatin1() + '"');
    // The same address again replaces the part.
    EXPECT_EQ(send("PUT", url, bytes(10, 2), {}).etag, '"' + md5(bytes(10, 2)).toLatin1() + '"');
}

TEST_F(UploadRoutesTest, CompletionAssemblesThePartsInOrderIntoAQueuedFile)
{
    // An hour is far longer than the test runs, so the file is sure to be still in the queue at
    // the last check. The delay is set before the upload is completed.
    store.uploads().setProcessingDelay(std::chrono::hours(1));
    open();
    // The first two parts have exactly the 5 MiB required of a part that is not the last; the
    // third may be smaller.
    const QList<QByteArray> contents{bytes(5 * kMiB, 1), bytes(5 * kMiB, 2), bytes(12345, 3)};
    QList<std::pair<qint64, QString>> parts;
    for (int n = 1; n <= 3; ++n)
        parts.append(
            {n, QString::fromLatin1(put(n, contents[n - 1]).etag)}); // quoted, as the header gives it
    const auto done = complete(parts);
    ASSERT_EQ(done.status, 200) << done.body.toStdString();
    EXPECT_EQ(done.json[u"status"_s].toString(), u"upserted"_s);
    const auto file = done.json[u"files"_s][0];
    // The size is 10485760 + 12345 = 10498105 bytes, and the page count follows from it by integer
    // division by 100000, which gives 104.
    EXPECT_EQ(file[u"size"_s].toInteger(), 10 * kMiB + 12345);
    EXPECT_EQ(file[u"status"_s].toString(), u"queue"_s);
    EXPECT_EQ(file[u"num_of_pages"_s].toInteger(), (10 * kMiB + 12345) / 100000);
    const QString fileId = file[u"id"_s].toString();
    ASSERT_TRUE(stored(fileId));
    // Compares the joined parts twice, once as the store holds them and once as a download without
    // a token delivers them.
    EXPECT_EQ(local::UploadStore::contentOf(*stored(fileId)), contents.join());
    EXPECT_EQ(get(u"storage/files/"_s + fileId, {}).body, contents.join());
    EXPECT_EQ(complete(parts).status, 404); // the upload is spent
    EXPECT_EQ(listedStatus(fileId), u"queue"_s);
}

TEST_F(UploadRoutesTest, AQueuedFileTurnsReadyOnceProcessed)
{
    store.uploads().setProcessingDelay(std::chrono::milliseconds(20));
    open();
    const auto done = complete({{1, QString::fromLatin1(put(1, bytes(300, 1)).etag)}});
    const QString fileId = done.json[u"files"_s][0][u"id"_s].toString();
    // Each poll requests the folder listing again, so the change is seen as a client would see it.
    EXPECT_TRUE(waitUntil([&] { return listedStatus(fileId) == u"ready"_s; }));
}

// As the real object storage: the client cannot complete an upload whose parts do not add up.
TEST_F(UploadRoutesTest, CompletionRefusesWhatTheStorageRefuses)
{
    struct Case {
        const char *name;
        QList<qsizetype> sizes;                  // parts put, numbered from 1
        QList<std::pair<qint64, QString>> parts; // as listed; "#n" stands for part n's tag
        int status;
    };
    // In the missing part row, parts 1 and 2 are put but 1 and 3 are listed, with a valid tag for
    // the unknown number. The first row falls short by a single byte, 5242879 instead of 5242880.
    // The rows ending in 200 mark the limits: a last or sole part may be tiny, and an upload with
    // no parts gives an empty file.
    const std::vector<Case> cases{
        {"a part under 5 MiB that is not the last", {5 * kMiB - 1, 10}, {{1, u"#1"_s}, {2, u"#2"_s}}, 400},
        {"a missing part", {5 * kMiB, 10}, {{1, u"#1"_s}, {3, u"#2"_s}}, 400},
        {"a wrong entity tag", {5 * kMiB, 10}, {{1, u"#1"_s}, {2, u"0123"_s}}, 400},
        {"an empty entity tag", {5 * kMiB, 10}, {{1, u"#1"_s}, {2, QString()}}, 400},
        {"parts out of order", {5 * kMiB, 5 * kMiB}, {{2, u"#2"_s}, {1, u"#1"_s}}, 400},
        {"a part listed twice", {5 * kMiB, 10}, {{1, u"#1"_s}, {1, u"#1"_s}, {2, u"#2"_s}}, 400},
        {"a small last part", {5 * kMiB, 1}, {{1, u"#1"_s}, {2, u"#2"_s}}, 200},
        {"one small part", {3}, {{1, u"#1"_s}}, 200},
        {"an empty file", {}, {}, 200},
    };
    for (const auto &c : cases) {
        // A new upload for each case keeps the parts of an earlier one from counting in the next.
        open();
        QStringList tags;
        // The quotes are removed here, while the assembly test sends the tags quoted as received,
        // so completion has to accept both forms.
        for (qsizetype i = 0; i < c.sizes.size(); ++i)
            tags << QString::fromLatin1(put(i + 1, bytes(c.sizes[i], int(i))).etag).remove(u'"');
        // The placeholders are resolved in a copy because the tags are known only after the parts
        // are put. "#2" becomes index 1 and so the second tag; "0123" and the empty tag have no
        // '#' and go out unchanged.
        QList<std::pair<qint64, QString>> parts = c.parts;
        for (auto &[number, etag] : parts) {
            if (etag.startsWith(u'#'))
                etag = tags.value(etag.mid(1).toInt() - 1);
        }
        const auto reply = complete(parts);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body.toStdString();
    }
}

TEST_F(UploadRoutesTest, InjectedFaultsChangeTheEntityTagOfAServedPart)
{
    open();
    const QByteArray content = bytes(100, 9);
    const QByteArray tag = md5(content).toLatin1();
    // Injects a fault with the given mode, puts part 1 and returns the ETag values received. It
    // sends the request itself because send() keeps a single ETag value and could not tell a
    // missing header from an empty one.
    const auto headers = [&](const QByteArray &mode) {
        local::Fault fault;
        // The pattern names the storage route for parts, so the presign request made after the
        // injection is not affected.
        fault.path = u"storage/uploads/{id}/{part}"_s;
        fault.etag = mode;
        service.injectFault(fault);
        const QString url = presign(1);
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
        QNetworkReply *reply = nam.put(request, content);
        EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
        QList<QByteArray> values;
        // Header names are case-insensitive, so the comparison must not depend on how the name is
        // spelled in the reply.
        for (const auto &[name, value] : reply->rawHeaderPairs()) {
            if (name.compare("ETag", Qt::CaseInsensitive) == 0)
                values << value;
        }
        delete reply;
        return values;
    };
    EXPECT_EQ(headers("missing"), QList<QByteArray>{});
    // Qt joins repeated headers into one value.
    EXPECT_EQ(headers("duplicate"), QList<QByteArray>{'"' + tag + "\", \"" + tag + '"'});
    EXPECT_EQ(headers("unquoted"), QList<QByteArray>{tag});
    EXPECT_EQ(headers("wrong"), QList<QByteArray>{"\"00000000000000000000000000000000\""});
    // An empty mode brings back the normal quoted tag, which also shows that the faults injected
    // before it no longer act.
    EXPECT_EQ(headers({}), QList<QByteArray>{'"' + tag + '"'});
}

} // namespace
} // namespace vesparo::test::local_rest
