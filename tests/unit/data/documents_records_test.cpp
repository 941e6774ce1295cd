/*
 * Pins the JSON form of the file, folder, label and upload records. Replies go from a filled
 * pattern through parsing and back to bytes, which must match the expected text exactly, while
 * request bodies are built in code and only written. The remaining tests cover absent keys,
 * wrongly typed values, the one list that is mandatory, and the masking of credentials in
 * toString. The file and folder samples are shared by several cases, so changing one means
 * changing its written counterpart as well.
 */
#include "data/models/request/batch_update_files_request/batch_update_files_request.h"
#include "data/models/request/complete_upload_request/complete_upload_request.h"
#include "data/models/request/create_folder_request/create_folder_request.h"
#include "data/models/request/delete_files_folders_request/delete_files_folders_request.h"
#include "data/models/request/download_files_folders_request/download_files_folders_request.h"
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"
#include "data/models/response/complete_upload_response/complete_upload_response.h"
#include "data/models/response/download_files_folders_response/download_files_folders_response.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/models/response/get_labels_response/get_labels_response.h"
#include "data/models/response/get_presigned_url_response/get_presigned_url_response.h"

#include "record_test_support.h"
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;
using test::reader;

// Keys arrive in any order; the written form follows the record's own order.
constexpr const char *kFileIn =
    R"({"file_token": "ft", "num_of_pages": 3, "tokens": 12.7, "status": "ready",
        "source_file": "https://s/f.pdf", "size": 1024.9, "raw_text": "text", "proxy": "https://p/f",
        "permission": "write", "parent_id": "c1", "owner_id": "u1", "name": "a.pdf",
        "labels": ["beta", "Alpha"], "date_updated": "2024-01-02T00:00:00Z",
        "date_created": "2024-01-01T00:00:00Z", "active": true, "id": "f1"})";
// Compared with the input, size 1024.9 is cut to 1024 and tokens 12.7 to 12. The labels keep their
// order, "beta" before "Alpha", so sorting them while parsing would fail here.
constexpr const char *kFileOut =
    R"({"id":"f1","active":true,"date_created":"2024-01-01T00:00:00Z","date_updated":"2024-01-02T00:00:00Z",)"
    R"("labels":["beta","Alpha"],"name":"a.pdf","owner_id":"u1","parent_id":"c1","permission":"write",)"
    R"("proxy":"https://p/f","raw_text":"text","size":1024,"source_file":"https://s/f.pdf","status":"ready",)"
    R"("tokens":12,"num_of_pages":3,"file_token":"ft"})";
constexpr const char *kFolderIn =
    R"({"permission": "read", "parent_id": "c1", "owner_id": "u1", "name": "Scans", "date_updated": null,
        "date_created": "2024-01-01T00:00:00Z", "active": false, "id": "d1"})";
// The folder's null date_updated must come back as an explicit null and not vanish from the
// output.
constexpr const char *kFolderOut =
    R"({"id":"d1","active":false,"date_created":"2024-01-01T00:00:00Z","date_updated":null,"name":"Scans",)"
    R"("owner_id":"u1","parent_id":"c1","permission":"read"})";

// Patterns use the placeholders bare, without quotes, because each one stands for a whole JSON
// object. Since the match is case-sensitive, keys such as file_token inside a sample are left
// alone.
QByteArray fill(const char *pattern)
{
    return QByteArray(pattern)
        .replace("FILE_IN", kFileIn)
        .replace("FILE_OUT", kFileOut)
        .replace("FOLDER_IN", kFolderIn)
        .replace("FOLDER_OUT", kFolderOut);
}

// The name appears in failure messages, which matters because all cases fail on the same line of
// the loop.
struct ReplyCase {
    const char *name;
    std::function<QByteArray(const QJsonObject &)> read;
    const char *in;
    const char *out;
};

TEST(DocumentsRecords, RepliesParseAndWriteBackInRecordOrder)
{
    // Input keys are shuffled against the output, where status comes first if the record has one.
    // Missing scalars, objects and lists are all written as null, including labels in the empty
    // file entry, so a reader of the output can tell a missing list from an empty one.
    const std::vector<ReplyCase> cases = {
        {"listing", reader<GetFoldersAndFilesResponse>(),
         R"({"folders": [FOLDER_IN], "files": [FILE_IN], "status": "ok"})",
         R"({"status":"ok","files":[FILE_OUT],"folders":[FOLDER_OUT]})"},
        {"listing without entries", reader<GetFoldersAndFilesResponse>(), R"({"status": "failed"})",
         R"({"status":"failed","files":null,"folders":null})"},
        {"case files", reader<GetCaseFilesResponse>(),
         R"({"folders": [{"files": [FILE_IN], "id": "d1", "path": "/Case/Scans"},
                         {"path": "/Case"}]})",
         R"({"folders":[{"path":"/Case/Scans","id":"d1","files":[FILE_OUT]},)"
         R"({"path":"/Case","id":null,"files":null}]})"},
        {"files by ids", reader<GetFilesByIdsResponse>(), R"({"files": [FILE_IN, {}]})",
         R"({"files":[FILE_OUT,{"id":null,"active":null,"date_created":null,"date_updated":null,)"
         R"("labels":null,"name":null,"owner_id":null,"parent_id":null,"permission":null,"proxy":null,)"
         R"("raw_text":null,"size":null,"source_file":null,"status":null,"tokens":null,"num_of_pages":null,)"
         R"("file_token":null}]})"},
        {"one file", reader<GetFileResponse>(), R"({"file": FILE_IN})", R"({"file":FILE_OUT})"},
        {"file null", reader<GetFileResponse>(), R"({"file": null})", R"({"file":null})"},
        {"labels", reader<GetLabelsResponse>(), R"({"files_labels": ["MRI", "Billing"]})",
         R"({"files_labels":["MRI","Billing"]})"},
        {"download", reader<DownloadFilesFoldersResponse>(), R"({"download_token": "t0k", "status": "ok"})",
         R"({"status":"ok","download_token":"t0k"})"},
        {"upload id", reader<AcquireUploadIdResponse>(),
         R"({"upload_path": "u1/x/a.pdf", "upload_id": "up1", "status": "created"})",
         R"({"status":"created","upload_id":"up1","upload_path":"u1/x/a.pdf"})"},
        {"part address", reader<GetPresignedUrlResponse>(),
         R"({"presigned_url": "https://s3/b/k?X-Sig=1", "status": "created"})",
         R"({"status":"created","presigned_url":"https://s3/b/k?X-Sig=1"})"},
        {"completion", reader<CompleteUploadResponse>(), R"({"files": [FILE_IN], "status": "upserted"})",
         R"({"status":"upserted","files":[FILE_OUT]})"},
        // No "files" stays absent rather than becoming an empty list.
        {"completion without files", reader<CompleteUploadResponse>(), R"({"status": "upserted"})",
         R"({"status":"upserted","files":null})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The filled text is held in a local because constData points into it and must stay valid
        // while obj reads.
        const auto in = fill(c.in);
        EXPECT_EQ(c.read(obj(in.constData())), fill(c.out));
    }
}

// Checks the parsed records directly, where the round trips above see only the written null.
TEST(DocumentsRecords, AbsentKeysStayAbsent)
{
    const auto listing = GetFoldersAndFilesResponse::fromMap({});
    // Parsing an empty object must equal a default-constructed record, so a member default that
    // parsing does not reproduce would fail here.
    EXPECT_EQ(listing, GetFoldersAndFilesResponse{});
    EXPECT_FALSE(listing.files);
    // An explicit null counts as no file, the same as a missing key.
    EXPECT_FALSE(GetFileResponse::fromMap(obj(R"({"file": null})")).file);
    EXPECT_FALSE(CompleteUploadResponse::fromMap(obj(R"({"status": "upserted"})")).files);
    EXPECT_EQ(FileResponse::fromMap(obj(R"({"size": 1024.9})")).size, 1024);
}

// The parsed record is discarded; the cases below only look at whether and how fromMap throws.
template <typename T> std::function<void(const QJsonObject &)> parse()
{
    return [](const QJsonObject &map) { T::fromMap(map); };
}

// The read call, the faulty reply, and the key expected in the exception.
struct TypeCase {
    std::function<void(const QJsonObject &)> read;
    const char *reply;
    const char *key;
};

TEST(DocumentsRecords, WrongTypeFailsNamingTheKey)
{
    // Values are not converted between types: the text "1024" is no number and "true" is no bool.
    // For nested data the key nearest the bad value is named, so files holding an id of 7 reports
    // "id", while a plain string in folders reports "folders" because a list element has no key.
    const std::vector<TypeCase> cases = {
        {parse<FileResponse>(), R"({"size": "1024"})", "size"},
        {parse<FileResponse>(), R"({"labels": "MRI"})", "labels"},
        {parse<FileResponse>(), R"({"labels": ["MRI", 3]})", "labels"},
        {parse<FileResponse>(), R"({"active": "true"})", "active"},
        {parse<FolderResponse>(), R"({"name": 5})", "name"},
        {parse<GetFoldersAndFilesResponse>(), R"({"files": {}})", "files"},
        {parse<GetFoldersAndFilesResponse>(), R"({"folders": ["d1"]})", "folders"},
        {parse<GetFileResponse>(), R"({"file": []})", "file"},
        {parse<GetCaseFilesResponse>(), R"({"folders": [{"path": 1}]})", "path"},
        {parse<GetPresignedUrlResponse>(), R"({"presigned_url": true})", "presigned_url"},
        {parse<CompleteUploadResponse>(), R"({"files": [{"id": 7}]})", "id"},
        {parse<GetLabelsResponse>(), R"({"files_labels": "MRI"})", "files_labels"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        try {
            c.read(obj(c.reply));
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            // Only JsonTypeError is caught, so another exception type escapes the loop and fails
            // the test.
            EXPECT_EQ(e.key(), QString::fromLatin1(c.key));
        }
    }
}

// Unlike the other lists here, this one may be neither missing nor null. The third reply holds a
// list under the wrong key, which must count as missing and still name files_labels.
TEST(DocumentsRecords, LabelsAnswerRequiresItsList)
{
    for (const char *reply : {R"({})", R"({"files_labels": null})", R"({"labels": []})"}) {
        SCOPED_TRACE(reply);
        try {
            GetLabelsResponse::fromMap(obj(reply));
            ADD_FAILURE() << "accepted a labels answer without its list";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), u"files_labels"_s);
        }
    }
    // An empty list is a valid answer, so the check is on the list's presence and not on its
    // content.
    EXPECT_TRUE(GetLabelsResponse::fromMap(obj(R"({"files_labels": []})")).filesLabels.isEmpty());
}

TEST(DocumentsRecords, RequestBodiesWriteEveryKeyInOrder)
{
    // Positional order is id, labels, name, owner_id, parent_id, source_file, status. Six of the
    // seven are strings, so a swap compiles and is caught only by the expected bodies.
    const UpdateFileRequest update{u"f1"_s, {u"MRI"_s},       u"a.pdf"_s, u"u1"_s,
                                   u"c1"_s, u"https://s/f"_s, u"ready"_s};
    // Unset request fields are written as "" or [], not as null like in the replies. The key names
    // differ between two similar bodies: deleting sends files_ids, downloading sends file_ids, and
    // both spellings are pinned here. The parts are written in the order given, and an upload
    // without parts still sends an empty list.
    const std::vector<std::pair<QByteArray, const char *>> cases = {
        {CreateFolderRequest{true, {}, u"Scans"_s, u"u1"_s, u"c1"_s}.toJson(),
         R"({"active":true,"id":"","name":"Scans","owner_id":"u1","parent_id":"c1"})"},
        {update.toJson(), R"({"id":"f1","labels":["MRI"],"name":"a.pdf","owner_id":"u1","parent_id":"c1",)"
                          R"("source_file":"https://s/f","status":"ready"})"},
        {BatchUpdateFilesRequest{{update, UpdateFileRequest{}}}.toJson(),
         R"({"files":[{"id":"f1","labels":["MRI"],"name":"a.pdf","owner_id":"u1","parent_id":"c1",)"
         R"("source_file":"https://s/f","status":"ready"},{"id":"","labels":[],"name":"","owner_id":"",)"
         R"("parent_id":"","source_file":"","status":""}]})"},
        {DeleteFilesFoldersRequest{{u"f1"_s}, {}}.toJson(), R"({"files_ids":["f1"],"folder_ids":[]})"},
        {DeleteFilesFoldersRequest{{}, {u"d1"_s}}.toJson(), R"({"files_ids":[],"folder_ids":["d1"]})"},
        {DownloadFilesFoldersRequest{{u"f1"_s, u"f2"_s}, {u"d1"_s}}.toJson(),
         R"({"file_ids":["f1","f2"],"folder_ids":["d1"]})"},
        // A part whose put answered without an ETag is still listed.
        {CompleteUploadRequest{u"a.pdf"_s, {{1, u"e1"_s}, {2, {}}}, u"u1/x/a.pdf"_s}.toJson(),
         R"({"filename":"a.pdf","parts":[{"part_number":1,"etag":"e1"},{"part_number":2,"etag":""}],)"
         R"("path":"u1/x/a.pdf"})"},
        {CompleteUploadRequest{u"empty.txt"_s, {}, u"p"_s}.toJson(),
         R"({"filename":"empty.txt","parts":[],"path":"p"})"},
    };
    for (const auto &[body, expected] : cases)
        EXPECT_EQ(body, QByteArray(expected));
}

// Masking applies to toString alone; toJson still writes addresses and tokens in full, as the
// round trips above show.
TEST(DocumentsRecords, TextFormsHideCredentials)
{
    const auto address = GetPresignedUrlResponse::fromMap(
        obj(R"({"status": "created", "presigned_url": "https://s3/b/k?X-Amz-Signature=abc&X-Amz-Cred=d"})"));
    // An address is cut after the question mark, so the host and path stay readable while the
    // whole query, signature included, becomes ***.
    EXPECT_EQ(address.toString(),
              u"GetPresignedUrlResponse(status: created, presignedUrl: https://s3/b/k?***)"_s);

    const auto download =
        DownloadFilesFoldersResponse::fromMap(obj(R"({"status": "ok", "download_token": "t0k"})"));
    EXPECT_EQ(download.toString(), u"DownloadFilesFoldersResponse(status: ok, downloadToken: ***)"_s);

    const auto file = FileResponse::fromMap(
        obj(R"({"id": "f1", "source_file": "https://s/f.pdf?token=abc", "file_token": "secret-ft"})"));
    // The file is wrapped in its reply so that masking is also checked when one record prints
    // another.
    const auto text = GetFileResponse{file}.toString();
    // Only the start and the masked fields are compared, because the full text lists every field
    // of the file. An unset field such as active prints as null.
    EXPECT_TRUE(text.startsWith(u"GetFileResponse(file: FileResponse(id: f1, active: null"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"sourceFile: https://s/f.pdf?***"_s));
    EXPECT_TRUE(text.contains(u"fileToken: ***"_s));
    // This looks for the raw values anywhere in the text, so a credential printed under a
    // different field would fail as well.
    EXPECT_FALSE(text.contains(u"abc"_s) || text.contains(u"secret-ft"_s));
}

} // namespace
} // namespace vesparo
