#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/services/dio_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "documents_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::await;
using test::namesOf;

class DocumentsRepositoryTest : public test::DocumentsFixture {
protected:
    // Turns a refused operation into the text of its `MessageError`, so a test can compare it in
    // one line. Other exception types are not caught here and fail the test that called it. A task
    // that succeeds gives "no failure", which then shows up in the mismatch.
    template <typename T> static QString failureOf(QCoro::Task<T> task)
    {
        try {
            await(std::move(task));
        } catch (const MessageError &e) {
            return e.text();
        }
        return u"no failure"_s;
    }
};

TEST_F(DocumentsRepositoryTest, SignedOutEveryOperationAnswersEmptyAndSendsNothing)
{
    await(provider->logout());
    // Whatever the sign-out itself sent is dropped, so that the empty request list at the end
    // speaks for the repository calls alone.
    service.journal().clear();
    EXPECT_TRUE(await(repository->getCaseFoldersAndFiles(u"case-carter"_s)).isEmpty());
    EXPECT_TRUE(await(repository->getUserFoldersAndFiles(std::nullopt)).isEmpty());
    EXPECT_TRUE(await(repository->getLabelsUnderUser()).isEmpty());
    EXPECT_TRUE(await(repository->getCaseFilesByIds(u"case-carter"_s, {u"file-mri"_s})).isEmpty());
    EXPECT_TRUE(await(repository->getUserFilesByIds({u"file-mri"_s})).isEmpty());
    EXPECT_FALSE(await(repository->getSourceFile(u"file-mri"_s)));
    await(repository->updateFileLabels(FileEntity{}, {u"x"_s}));
    await(repository->updateMultiFileLabels({FileEntity{}}, {}));
    await(repository->createFolders({u"x"_s}, u"case-carter"_s));
    await(repository->deleteFolder(u"folder-carter-medical"_s));
    await(repository->deleteFilesFolders({u"file-mri"_s}, {}));
    EXPECT_FALSE(await(repository->downloadFilesFolders({u"file-mri"_s}, {})));
    EXPECT_TRUE(service.receivedRequests().isEmpty());
}

TEST_F(DocumentsRepositoryTest, ListingsGiveFilesThenFoldersAndRefuseAFailedListing)
{
    EXPECT_EQ(namesOf(await(repository->getCaseFoldersAndFiles(u"case-carter"_s))),
              (QStringList{u"Intake Notes.pdf"_s, u"insurance card.tif"_s, u"Medical Records"_s,
                           u"Correspondence"_s}));
    // No parent and the parent "0" are different questions: `std::nullopt` leaves `parent_id` out
    // of the query and lists the two top entries, while "0" is sent as it stands and lists five.
    EXPECT_EQ(namesOf(await(repository->getUserFoldersAndFiles(std::nullopt))),
              (QStringList{u"My Files"_s, u"Cases"_s}));
    EXPECT_FALSE(service.receivedRequests().constLast().query.contains("parent_id"));
    EXPECT_EQ(namesOf(await(repository->getUserFoldersAndFiles(u"0"_s))).size(), 5);
    EXPECT_TRUE(service.receivedRequests().constLast().query.contains("parent_id=0"));

    // The HTTP status is 200 here, so the refusal has to come from the "status" field in the body;
    // the file listed beside it must not be returned.
    answerNext(u"users/{uid}/case_folders_and_files"_s, 200, R"({"status":"failed","files":[{"name":"x"}]})");
    EXPECT_EQ(failureOf(repository->getCaseFoldersAndFiles(u"case-carter"_s)), u"Failed to load files"_s);
    // A status other than "failed" is let through, and lists absent from the body count as empty.
    answerNext(u"users/{uid}/folders_and_files"_s, 200, R"({"status":"partial"})");
    EXPECT_TRUE(await(repository->getUserFoldersAndFiles(std::nullopt)).isEmpty());
    // A null file is an absent value, not an error.
    answerNext(u"users/{uid}/file/{id}"_s, 200, R"({"file":null})");
    EXPECT_FALSE(await(repository->getSourceFile(u"file-mri"_s)));
    // A date the service garbles fails the whole listing rather than sorting as some other day.
    answerNext(u"users/{uid}/case_folders_and_files"_s, 200, R"({"files":[{"date_created":"soon"}]})");
    EXPECT_THROW(await(repository->getCaseFoldersAndFiles(u"case-carter"_s)), iso8601::FormatError);
}

TEST_F(DocumentsRepositoryTest, WritesSendTheFilesCurrentValuesAndTheRightKeys)
{
    const auto mri = *await(repository->getSourceFile(u"file-mri"_s));
    auto demand = *await(repository->getSourceFile(u"file-demand"_s));
    // The map has an entry for file-mri alone. Both files are still sent, in the order given, and
    // the one without an entry goes out with an empty label list.
    await(repository->updateMultiFileLabels({mri, demand}, {{u"file-mri"_s, {u"Spine"_s}}}));
    const auto batch = bodyOf(service.receivedRequests().constLast())[u"files"_s].toArray();
    ASSERT_EQ(batch.size(), 2);
    EXPECT_EQ(batch[0].toObject()[u"labels"_s].toArray(), QJsonArray{u"Spine"_s});
    EXPECT_EQ(batch[1].toObject()[u"labels"_s].toArray(), QJsonArray{}) << "no entry: its labels are cleared";
    EXPECT_EQ(batch[1].toObject()[u"status"_s].toString(), u"ready"_s);
    // Read back through the service, to show that the clearing was stored and not just sent.
    EXPECT_EQ(await(repository->getSourceFile(u"file-demand"_s))->labels, QList<QString>{});

    await(repository->deleteFolder(u"folder-carter-letters"_s));
    // The body is compared byte for byte, so the unused list must be present as `[]`. Deleting
    // uses the key `files_ids`, whereas the batch download below uses `file_ids`; the two are not
    // interchangeable.
    EXPECT_EQ(service.receivedRequests().constLast().body,
              R"({"files_ids":[],"folder_ids":["folder-carter-letters"]})");
    await(repository->deleteFilesFolders({u"file-mri"_s}, {}));
    EXPECT_EQ(service.receivedRequests().constLast().body, R"({"files_ids":["file-mri"],"folder_ids":[]})");
}

// A label write made from an older copy of the file: what another person changed since (its name, its
// folder, labels the user did not touch) stays as stored; a file gone gets no write.
TEST_F(DocumentsRepositoryTest, ALabelWriteIsFilledFromTheFileAsStoredNow)
{
    const auto base = *await(repository->getSourceFile(u"file-mri"_s)); // Imaging, Medical
    // The store is edited behind the repository's back after `base` was read, so `base` now holds
    // an outdated name, parent and label list.
    for (auto &f : service.store().data().files) {
        if (f.id == u"file-mri"_s) {
            f.name = u"MRI L-Spine.pdf"_s;
            f.parentId = u"folder-carter-letters"_s;
            f.labels = QStringList{u"Imaging"_s, u"Medical"_s, u"Billing"_s};
        }
    }
    // The user took "Medical" away and added "Spine".
    const auto written = await(repository->updateFileLabels(base, {u"Imaging"_s, u"Spine"_s}));
    const auto sent = bodyOf(service.receivedRequests().constLast());
    EXPECT_EQ(sent[u"name"_s].toString(), u"MRI L-Spine.pdf"_s);
    EXPECT_EQ(sent[u"parent_id"_s].toString(), u"folder-carter-letters"_s);
    // The user's change is the difference between `base` and the wanted labels: minus Medical,
    // plus Spine. Applied to the stored Imaging, Medical, Billing it leaves Imaging, Billing,
    // Spine, expected here in alphabetical order. Sending the wanted list as it was would have
    // lost Billing.
    EXPECT_EQ(sent[u"labels"_s].toArray(), (QJsonArray{u"Billing"_s, u"Imaging"_s, u"Spine"_s}));
    EXPECT_EQ(written.labelsById.value(u"file-mri"_s),
              (QList<QString>{u"Billing"_s, u"Imaging"_s, u"Spine"_s}));
    EXPECT_TRUE(written.gone.isEmpty());

    // Read before the removal below, so the test holds a valid entity whose file no longer exists.
    const auto demand = *await(repository->getSourceFile(u"file-demand"_s));
    service.store().data().files.removeIf(
        [](const local::FileRecord &f) { return f.id == u"file-demand"_s; });
    // From here on the journal holds just the two label writes that follow, which the POST checks
    // at the end rely on.
    service.journal().clear();
    const auto none = await(repository->updateFileLabels(demand, {u"Sent"_s}));
    // A missing file is reported through `gone` in the result; the call does not throw.
    ASSERT_EQ(none.gone.size(), 1);
    EXPECT_TRUE(none.labelsById.isEmpty());
    const auto several =
        await(repository->updateMultiFileLabels({demand, base}, {{u"file-mri"_s, {u"Spine"_s}}}));
    EXPECT_EQ(several.gone.size(), 1);
    const auto batch = service.journal().matching(u"users/{uid}/batch/files"_s, "POST");
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(bodyOf(batch.first())[u"files"_s].toArray().size(), 1) << "the gone file is left out";
    EXPECT_TRUE(service.journal().matching(u"users/{uid}/file/{fileId}"_s, "POST").isEmpty());
}

TEST_F(DocumentsRepositoryTest, ABatchDownloadNeedsAToken)
{
    const auto address =
        await(repository->downloadFilesFolders({u"file-intake"_s}, {u"folder-carter-letters"_s}));
    ASSERT_TRUE(address);
    EXPECT_EQ(service.receivedRequests().constLast().body,
              R"({"file_ids":["file-intake"],"folder_ids":["folder-carter-letters"]})");
    // The address is this prefix followed by the token, so cutting the prefix off gives the key
    // under which the service keeps the packed names.
    const QString prefix = service.rootUrl() + u"/content/users/user-demo/batch/download/"_s;
    ASSERT_TRUE(address->startsWith(prefix));
    // Intake Notes.pdf was asked for by its own id; the other two names come from the requested
    // folder, which is packed as its files.
    EXPECT_EQ(service.store().data().batchDownloads.value(address->mid(prefix.size())),
              (QStringList{u"Intake Notes.pdf"_s, u"Demand Letter.pdf"_s, u"Sealed Settlement.pdf"_s}));

    // Both answers report success with HTTP 200, yet without a usable token there is no address to
    // build. An empty token is treated like a missing one.
    const std::vector<std::pair<QByteArray, QString>> answers{
        {R"({"status":"success"})", u"The download could not be started"_s},
        {R"({"status":"success","download_token":""})", u"The download could not be started"_s},
    };
    for (const auto &[body, failure] : answers) {
        answerNext(u"users/{uid}/batch/download"_s, 200, body);
        EXPECT_EQ(failureOf(repository->downloadFilesFolders({u"file-intake"_s}, {})), failure)
            << body.constData();
    }
    // Whatever the token holds, it stays one segment of the content address.
    answerNext(u"users/{uid}/batch/download"_s, 200, R"({"download_token":"../x?y#z"})");
    // The slash, question mark and hash are percent-encoded and the dots stay: `../x?y#z` becomes
    // `..%2Fx%3Fy%23z`. Left raw, the slash would split the path and the question mark would begin
    // a query.
    EXPECT_EQ(*await(repository->downloadFilesFolders({u"file-intake"_s}, {})), prefix + u"..%2Fx%3Fy%23z"_s);
}

// The stand-in service keeps the access of the user's own tree and serves what a download token packs.
TEST_F(DocumentsRepositoryTest, TheUsersTreeKeepsItsAccessAndTokensOpenTheirArchive)
{
    // Reduces a call to a number that can be compared: the HTTP status of a `DioException`, -1
    // when it carries no response, and 200 when nothing was thrown. That 200 means success and is
    // not read from the answer.
    const auto status = [](auto task) {
        try {
            await(std::move(task));
        } catch (const DioException &e) {
            return e.response() ? e.response()->statusCode : -1;
        }
        return 200;
    };
    // The same folder can be listed but not written to, so reading and writing are checked
    // separately.
    EXPECT_EQ(status(repository->getUserFoldersAndFiles(u"folder-demo-templates"_s)), 200);
    EXPECT_EQ(status(repository->createFolders({u"x"_s}, u"folder-demo-templates"_s)), 403);
    const auto readOnly = *await(repository->getSourceFile(u"file-demo-template"_s));
    EXPECT_EQ(readOnly.permission, u"read"_s);
    EXPECT_EQ(status(repository->updateFileLabels(readOnly, {})), 403);
    // Denial takes two forms: listing this folder answers 403, while asking for this single file
    // answers 404, as if it did not exist.
    EXPECT_EQ(status(repository->getUserFoldersAndFiles(u"folder-demo-archive"_s)), 403);
    EXPECT_EQ(status(repository->getSourceFile(u"file-demo-archived"_s)), 404);

    const auto address = *await(repository->downloadFilesFolders({}, {u"folder-carter-medical"_s}));
    QNetworkAccessManager browser;
    // Fetches with a network manager of its own, outside the repository's client, so the token in
    // the address has to be enough. `StrictMode` takes the address as already encoded. The reply
    // is owned here because `get` leaves its deletion to the caller, and `waitUntil` lets it
    // finish before status and body are read.
    const auto fetch = [&browser](const QString &url) {
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        std::unique_ptr<QNetworkReply> reply(browser.get(request));
        EXPECT_TRUE(test::waitUntil([&reply] { return reply->isFinished(); }));
        return std::pair{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->readAll()};
    };
    const auto [found, archive] = fetch(address);
    EXPECT_EQ(found, 200);
    EXPECT_EQ(archive.split('\n'), (QList<QByteArray>{"ER Visit 2021-04-02.pdf", "MRI Lumbar Spine.pdf",
                                                      "CT Head.pdf", "X-Ray Report.pdf", "Ultrasound.pdf"}));
    // One extra character makes a token the service did not issue.
    EXPECT_EQ(fetch(address + u"x"_s).first, 404);
}

} // namespace
} // namespace vesparo
