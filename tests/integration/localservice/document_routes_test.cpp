#include "rest_api_fixture.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

const EndpointRow kDocumentsEndpoints[] = {
    {"POST",
     "users/user-demo/file/s3/multipart/upload_id",
     R"({"filename":"a.pdf"})",
     200,
     {"status", "upload_id", "upload_path"}},
    {"POST",
     "users/user-demo/folders",
     R"([{"active":true,"id":"","name":"My Folder","owner_id":"user-demo","parent_id":"case-kim"}])",
     200,
     {"status", "files", "folders"}},
    {"GET",
     "users/user-demo/"
     "case_folders_and_files?status=queue,ready,failed,protected&size=1000&parent_id=case-carter&file_token="
     "false",
     "",
     200,
     {"status", "files", "folders"}},
    {"GET",
     "users/user-demo/folders_and_files?status=queue,ready,failed,protected&size=1000&file_token=false",
     "",
     200,
     {"folders"}},
    {"GET",
     "users/user-demo/case/case-carter/files/file-er-visit,file-mri?status=ready&file_token=false",
     "",
     200,
     {"files"}},
    {"GET",
     "users/user-demo/files/file-retainer,file-discharge?status=ready&file_token=false",
     "",
     200,
     {"files"}},
    {"GET", "users/user-demo/case_files_labels?status=queue,ready&size=1000", "", 200, {"files_labels"}},
    {"GET", "users/user-demo/file/file-mri", "", 200, {"file"}},
    {"POST",
     "users/user-demo/file/file-mri",
     R"({"id":"file-mri","labels":["Imaging"],"name":"MRI.pdf"})",
     200,
     {}},
    {"POST", "users/user-demo/batch/files", R"({"files":[{"id":"file-mri","labels":[]}]})", 200, {}},
    {"POST",
     "users/user-demo/batch/download",
     R"({"file_ids":["file-mri"],"folder_ids":[]})",
     200,
     {"status", "download_token"}},
    {"DELETE", "users/user-demo/files", R"({"files_ids":["file-mri"],"folder_ids":[]})", 200, {}},
    {"GET", "users/user-demo/case/case-carter/files?status=ready", "", 200, {"folders"}},
    {"GET", "users/user-demo/files?status=ready", "", 200, {"folders"}},
    {"GET", "users/user-demo/cases/files?status=ready", "", 200, {"folders"}},
};

INSTANTIATE_TEST_SUITE_P(Documents, RestEndpoints, ::testing::ValuesIn(kDocumentsEndpoints));

TEST_F(RestApiTest, CreatesAFolderAtACaseRootAndListsTheUserTree)
{
    const auto created =
        send("POST", u"users/user-demo/folders"_s,
             R"([{"active":true,"id":"","name":"My Folder","owner_id":"user-demo","parent_id":"case-kim"},)"
             R"({"active":true,"id":"","name":"Second","owner_id":"user-demo","parent_id":"case-kim"}])");
    EXPECT_EQ(created.json[u"folders"_s].toArray().size(), 2);
    const auto listing = get(
        u"users/user-demo/case_folders_and_files?status=queue,ready,failed,protected&size=1000&parent_id=case-kim&file_token=false"_s);
    QStringList names;
    for (const auto &f : listing.json[u"folders"_s].toArray())
        names.append(f[u"name"_s].toString());
    EXPECT_EQ(names, (QStringList{u"My Folder"_s, u"My Folder"_s, u"Second"_s}));

    const auto top =
        get(u"users/user-demo/folders_and_files?status=queue,ready&size=1000&file_token=false"_s);
    EXPECT_EQ(top.json[u"folders"_s][0][u"id"_s].toString(), demoAccount().userId);
    EXPECT_EQ(top.json[u"folders"_s][1][u"id"_s].toString(), u"0"_s);
    const auto cases =
        get(u"users/user-demo/folders_and_files?status=ready&size=1000&parent_id=0&file_token=false"_s);
    EXPECT_EQ(cases.json[u"folders"_s].toArray().size(), 5);
    const auto own =
        get(u"users/user-demo/folders_and_files?status=ready&parent_id=user-demo&file_token=false"_s);
    EXPECT_EQ(own.json[u"folders"_s][0][u"name"_s].toString(), u"Forms"_s);
}

TEST_F(RestApiTest, ListsTheLabelsOfReachableFilesOnly)
{
    const auto labels = [this](const QString &userId) {
        return get(u"users/"_s + userId + u"/case_files_labels?status=queue,ready&size=1000"_s,
                   bearer(userId))
            .json[u"files_labels"_s]
            .toArray();
    };
    EXPECT_TRUE(labels(demoAccount().userId).contains(u"Engagement"_s)); // the demo user's own file
    EXPECT_FALSE(labels(secondAccount().userId).contains(u"Engagement"_s));
    EXPECT_TRUE(labels(secondAccount().userId).contains(u"Imaging"_s)); // a case shared with the second user
}

// --- Part uploads ----------------------------------------------------------------------------------

TEST_F(RestApiTest, UploadsPartsToPresignedAddressesAndCompletesIntoAFolder)
{
    const auto acquired =
        send("POST", u"users/user-demo/file/s3/multipart/upload_id"_s, R"({"filename":"scan.pdf"})");
    const QString uploadId = acquired.json[u"upload_id"_s].toString();
    const QString uploadPath = acquired.json[u"upload_path"_s].toString();
    ASSERT_TRUE(uploadPath.contains(u'/'));

    const QList<QByteArray> chunks{QByteArray(6000, 'a'), QByteArray("tail")};
    QJsonArray parts;
    for (int n = 1; n <= chunks.size(); ++n) {
        const auto presigned = get(u"users/user-demo/file/s3/multipart/presign_url/"_s + uploadId + u'/' +
                                   QString::number(n) + u'/' + uploadPath);
        EXPECT_EQ(presigned.json[u"status"_s].toString(), u"created"_s);
        const QString url = presigned.json[u"presigned_url"_s].toString();
        ASSERT_TRUE(url.startsWith(service.rootUrl() + u"/storage/"_s)) << url.toStdString();

        QString tampered = url;
        tampered.replace(tampered.size() - 4, 4, u"0000"_s);
        EXPECT_EQ(send("PUT", tampered, chunks[n - 1], {}).status, 403);

        const auto put = send("PUT", url, chunks[n - 1], {});
        EXPECT_EQ(put.status, 200);
        const QByteArray md5 = QCryptographicHash::hash(chunks[n - 1], QCryptographicHash::Md5).toHex();
        EXPECT_EQ(put.etag, '"' + md5 + '"');
        parts.append(QJsonObject{{u"part_number"_s, n}, {u"etag"_s, QString::fromLatin1(md5)}});
    }

    const QString complete = u"users/user-demo/folders/folder-carter-medical/file/s3/multipart/upload_id/"_s +
                             uploadId + u"/none"_s;
    QJsonObject request{{u"filename"_s, u"scan.pdf"_s},
                        {u"parts"_s, QJsonArray{QJsonObject{{u"part_number"_s, 1}, {u"etag"_s, u"bad"_s}}}},
                        {u"path"_s, uploadPath}};
    EXPECT_EQ(send("POST", complete, QJsonDocument(request).toJson()).status, 400);

    request[u"parts"_s] = parts;
    const auto done = send("POST", complete, QJsonDocument(request).toJson());
    EXPECT_EQ(done.json[u"status"_s].toString(), u"upserted"_s);
    const auto file = done.json[u"files"_s][0];
    EXPECT_EQ(file[u"size"_s].toInteger(), 6004);
    EXPECT_EQ(file[u"parent_id"_s].toString(), u"folder-carter-medical"_s);
    EXPECT_EQ(send("POST", complete, QJsonDocument(request).toJson()).status, 404); // the upload is spent

    const auto listing =
        get(u"users/user-demo/case_folders_and_files?status=ready&parent_id=folder-carter-medical"_s);
    QStringList names;
    for (const auto &f : listing.json[u"files"_s].toArray())
        names.append(f[u"name"_s].toString());
    EXPECT_TRUE(names.contains(u"scan.pdf"_s));
}

} // namespace
} // namespace vesparo::test::local_rest
