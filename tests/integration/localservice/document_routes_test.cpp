/*
 * Exercises the folder, file and label routes, first as rows of the shared endpoint suite and then
 * in tests that follow one reply into the next request. The last test fetches page images from the
 * storage address and reads the PNG bytes directly. It also edits a file record in the service's
 * store between requests, so the replies must follow the record as it stands at that moment.
 */
#include "documents/page_image.h"
#include "rest_api_fixture.h"

#include <QtEndian>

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
    // The two raw strings join into one JSON array, so a single request creates both folders.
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
    // Two folders were created but three are expected: case-kim already holds a "My Folder", and
    // the new one of the same name is kept beside it. The comparison covers order as well as
    // content.
    EXPECT_EQ(names, (QStringList{u"My Folder"_s, u"My Folder"_s, u"Second"_s}));

    // Without a parent_id the route gives the top level. The ids of its first two entries, the
    // user's own id and "0", are the parent_id values of the next two requests.
    const auto top =
        get(u"users/user-demo/folders_and_files?status=queue,ready&size=1000&file_token=false"_s);
    EXPECT_EQ(top.json[u"folders"_s][0][u"id"_s].toString(), demoAccount().userId);
    EXPECT_EQ(top.json[u"folders"_s][1][u"id"_s].toString(), u"0"_s);
    const auto cases =
        get(u"users/user-demo/folders_and_files?status=ready&size=1000&parent_id=0&file_token=false"_s);
    EXPECT_EQ(cases.json[u"folders"_s].toArray().size(), 5);
    // No size is sent here, so the route must also answer without one.
    const auto own =
        get(u"users/user-demo/folders_and_files?status=ready&parent_id=user-demo&file_token=false"_s);
    EXPECT_EQ(own.json[u"folders"_s][0][u"name"_s].toString(), u"Forms"_s);
}

TEST_F(RestApiTest, ListsTheLabelsOfReachableFilesOnly)
{
    // The same id goes into the path and the bearer, so each user asks for their own labels and
    // the result depends on which files they reach, not on a refused request.
    const auto labels = [this](const QString &userId) {
        return get(u"users/"_s + userId + u"/case_files_labels?status=queue,ready&size=1000"_s,
                   bearer(userId))
            .json[u"files_labels"_s]
            .toArray();
    };
    EXPECT_TRUE(labels(demoAccount().userId).contains(u"Engagement"_s)); // the demo user's own file
    // An empty list would pass this check too; the next one shows that the second user does get
    // labels.
    EXPECT_FALSE(labels(secondAccount().userId).contains(u"Engagement"_s));
    EXPECT_TRUE(labels(secondAccount().userId).contains(u"Imaging"_s)); // a case shared with the second user
}

} // namespace
} // namespace vesparo::test::local_rest

// --- Page images --------------------------------------------------------------------------------------

namespace vesparo::test::local_rest {
namespace {

TEST_F(RestApiTest, ServesPageImagesAtTheFilesProxyWithinItsPages)
{
    ASSERT_FALSE(store.data().files.isEmpty());
    // A reference into the store, not a copy: the changes to pages and name below are what the
    // service sees on the next request.
    local::FileRecord &file = store.data().files.first();
    // With three pages, 2 and 3 can be fetched and 4 is the first number past the end.
    file.pages = 3;
    // The proxy that the file lists carry, as the client builds the page address from it.
    const QString proxy = service.rootUrl() + u"/storage/pages/"_s + file.id;
    const Reply page = send("GET", proxy + u"/?page=2"_s, {}, {});
    ASSERT_EQ(page.status, 200);
    ASSERT_TRUE(page.body.startsWith("\x89PNG\r\n\x1A\n"));
    // PNG numbers are big-endian. After the 8-byte signature come the first chunk's 4-byte length
    // and 4-byte type, so the width starts at byte 16 and the height at byte 20.
    const auto bigEndian = [&](int at) { return qFromBigEndian<quint32>(page.body.constData() + at); };
    const quint32 width = bigEndian(16), height = bigEndian(20);
    // 297 / 210 is about 1.414; the tolerance leaves room for sizes rounded to whole pixels.
    EXPECT_NEAR(double(height) / width, 1.414, 0.01); // A4
    EXPECT_NE(page.body, send("GET", proxy + u"/?page=3"_s, {}, {}).body);
    // The file's name is drawn on its pages.
    const QByteArray named = page.body;
    file.name = u"Another Name.pdf"_s;
    EXPECT_NE(send("GET", proxy + u"/?page=2"_s, {}, {}).body, named);
    // This also shows that equal input gives equal bytes, without which the inequality checks
    // above would prove nothing.
    EXPECT_EQ(local::pageImagePng(2, u"a"_s), local::pageImagePng(2, u"A"_s)) << "drawn in capitals";
    // The delay for tests applies to the page addresses only.
    EXPECT_TRUE(local::FaultInjector::matches(local::pageImageDelay(std::chrono::milliseconds(50)).path,
                                              u"storage/pages/"_s + file.id + u'/'));
    EXPECT_FALSE(local::FaultInjector::matches(local::pageImageDelay(std::chrono::milliseconds(50)).path,
                                               u"storage/files/"_s + file.id));

    // One below the first page, one past the last, not a number, and negative: each is answered as
    // a page that does not exist.
    for (const QString &query : {u"0"_s, u"4"_s, u"x"_s, u"-1"_s})
        EXPECT_EQ(send("GET", proxy + u"/?page="_s + query, {}, {}).status, 404) << query.toStdString();
    EXPECT_EQ(send("GET", service.rootUrl() + u"/storage/pages/no-such-file/?page=1"_s, {}, {}).status, 404);
}

} // namespace
} // namespace vesparo::test::local_rest
