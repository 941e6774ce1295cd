/*
 * Drives the upload bloc with events and checks the rows, flags and folder reloads in its states,
 * along with the requests that reach the service. Events are handled asynchronously, so a test
 * adds one and waits for its effect before checking further. Holding `delay` parks uploads at
 * their waits, which lets a test look at or disturb a running upload and then release it.
 * `bloc->state()` gives the present state, while `states` keeps the emissions in order.
 */
#include "bloc/file_upload/file_upload_bloc.h"

#include "upload_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo::test {
namespace {

using namespace file_upload;

class FileUploadBlocTest : public UploadFixture {
protected:
    void SetUp() override
    {
        UploadFixture::SetUp();
        // The repository and clock come from the base `SetUp`, which therefore has to run first.
        bloc = FileUploadBloc::create<FileUploadBloc>(repository, clock);
        // Connected after creation, so `states` holds copies of later emissions and does not begin
        // with the initial state.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }
    void TearDown() override
    {
        // The bloc is closed and let go before the base fixture takes down what it was built on.
        bloc->close();
        bloc.reset();
        UploadFixture::TearDown();
    }

    // Null unless the bloc is in its loaded state. The pointer leads into the current state, so
    // ask again after waiting instead of keeping it.
    const FileUploadLoadedState *loaded() const { return std::get_if<FileUploadLoadedState>(&bloc->state()); }
    qsizetype rows(FileUploadStatus status) const
    {
        const auto *s = loaded();
        return s ? std::count_if(s->uploads.cbegin(), s->uploads.cend(),
                                 [status](const FileUploadEntity &r) { return r.status == status; })
                 : 0;
    }
    // Both counts must match: an extra row, or one that is not done, keeps this false.
    bool allDone(qsizetype n) const
    {
        return loaded() && loaded()->uploads.size() == n && rows(FileUploadStatus::done) == n;
    }

    std::shared_ptr<FileUploadBloc> bloc;
    QList<FileUploadState> states;
};

// Each file gets its own id and row at once, and the uploads run side by side: all ten wait before their
// completion at the same time.
TEST_F(FileUploadBlocTest, TenFilesUploadSideBySide)
{
    // Held before the first event; otherwise early uploads could finish before the tenth has
    // started.
    delay->setHeld(true);
    for (int i = 0; i < 10; ++i)
        bloc->add(UploadFileEvent{memoryFile(u"file-%1.pdf"_s.arg(i), patternBytes(2000, i)), kFolder});
    // This is the proof of running side by side. Uploads taking turns would stop at one pending
    // wait, and the ten would not be reached.
    ASSERT_TRUE(waitUntil([&] { return delay->pending() == 10; }, 20s));
    EXPECT_EQ(loaded()->uploads.size(), 10);
    EXPECT_EQ(rows(FileUploadStatus::uploading), 10);
    delay->release();
    ASSERT_TRUE(waitUntil([&] { return allDone(10); }, 20s));
    EXPECT_EQ(completions().size(), 10);
    EXPECT_EQ(loaded()->reloadFolderIds, QList<QString>{kFolder}); // once, for ten files in one folder
    // A set drops repeats, so ten entries mean ten different ids.
    QSet<QString> ids;
    for (const auto &row : loaded()->uploads)
        ids.insert(row.uploadId);
    EXPECT_EQ(ids.size(), 10);
}

TEST_F(FileUploadBlocTest, ClearingFinishedRowsKeepsRunningUploadsAndHidesUntilTheNextChange)
{
    bloc->add(UploadFileEvent{memoryFile(u"done.pdf"_s, patternBytes(100)), kFolder});
    ASSERT_TRUE(waitUntil([&] { return allDone(1); }));
    // Holding begins after the first upload has finished, which leaves one done row and one
    // running row for the clearing to tell apart.
    delay->setHeld(true);
    bloc->add(UploadFileEvent{memoryFile(u"running.pdf"_s, patternBytes(100)), kFolder});
    ASSERT_TRUE(waitUntil([&] { return delay->pending() == 1; }));
    bloc->add(ClearUploadedFilesEvent{});
    ASSERT_TRUE(waitUntil([&] { return loaded()->hidden; }));
    ASSERT_EQ(loaded()->uploads.size(), 1);
    EXPECT_EQ(loaded()->uploads.first().filename, u"running.pdf"_s);
    delay->release();
    // The row of done.pdf is gone, so this waits for running.pdf; its change to done is also what
    // brings the window back.
    ASSERT_TRUE(waitUntil([&] { return allDone(1); }));
    EXPECT_FALSE(loaded()->hidden);
}

TEST_F(FileUploadBlocTest, FoldersAreReloadedOnceStoredAndAZipOnlyAfterItsDelay)
{
    delay->setHeld(true);
    bloc->add(UploadFileEvent{memoryFile(u"records.zip"_s, patternBytes(100)), kFolder});
    ASSERT_TRUE(waitUntil([&] { return delay->pending() == 1; }));
    delay->release(1s);
    // The upload is done, yet a wait is pending again: the one that holds back the zip's folder
    // reload. Meanwhile the row shows 20 seconds of delay and no folder is listed for reloading.
    ASSERT_TRUE(waitUntil([&] { return allDone(1) && delay->pending() == 1; }));
    EXPECT_EQ(loaded()->uploads.first().delayedSec, 20);
    EXPECT_TRUE(loaded()->reloadFolderIds.isEmpty());
    delay->release();
    ASSERT_TRUE(waitUntil([&] { return !loaded()->reloadFolderIds.isEmpty(); }));
    EXPECT_EQ(loaded()->reloadFolderIds, QList<QString>{kFolder});
    EXPECT_EQ(loaded()->uploads.first().delayedSec, 0);

    // The folder's id leaves the list through this event.
    bloc->add(RemoveFromReloadFoldersEvent{kFolder});
    ASSERT_TRUE(waitUntil([&] { return loaded()->reloadFolderIds.isEmpty(); }));

    // Folding never changes the rows, and each emission is new even when nothing else changed.
    const auto before = loaded()->uploads;
    // Taken before both events, so `states[count]` is the minimized state and the one after it the
    // expanded state.
    const auto count = states.size();
    bloc->add(MinimizeUploadWindowEvent{});
    bloc->add(ExpandUploadWindowEvent{});
    ASSERT_TRUE(waitUntil([&] { return states.size() == count + 2; }));
    EXPECT_TRUE(std::get<FileUploadLoadedState>(states[count]).minimized);
    EXPECT_FALSE(loaded()->minimized);
    EXPECT_EQ(loaded()->uploads, before);
}

// Sign-out: the queue is empty, the window goes, and a running upload is never completed.
TEST_F(FileUploadBlocTest, SignOutStopsRunningUploadsAndStartsTheNextSessionEmpty)
{
    delay->setHeld(true);
    bloc->add(UploadFileEvent{memoryFile(u"left.pdf"_s, patternBytes(100)), kFolder});
    ASSERT_TRUE(waitUntil([&] { return delay->pending() == 1; }));
    bloc->add(ClearAllEvent{});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<FileUploadInitial>(bloc->state()); }));
    // Sign-out also closes off the progress channel, not just the rows.
    EXPECT_FALSE(bloc->progressChannel());
    // Released after sign-out on purpose: an upload that had survived would now go on to its
    // completion, and `settle` gives it time to show up.
    delay->release();
    settle();
    EXPECT_TRUE(completions().isEmpty());
    EXPECT_TRUE(std::holds_alternative<FileUploadInitial>(bloc->state()));

    // The next upload opens a new channel and starts from nothing.
    delay->setHeld(false);
    bloc->add(UploadFileEvent{memoryFile(u"next.pdf"_s, patternBytes(100)), kFolder});
    // Exactly one row is required, so a leftover left.pdf would keep this from coming true.
    ASSERT_TRUE(waitUntil([&] { return allDone(1); }));
    EXPECT_EQ(loaded()->uploads.first().filename, u"next.pdf"_s);
}

// An id that comes back after sign-out belongs to a session that is over: no row, no upload.
TEST_F(FileUploadBlocTest, AnUploadIdArrivingAfterSignOutIsDropped)
{
    local::Fault slow;
    slow.path = u"users/{uid}/file/s3/multipart/upload_id"_s;
    // Long enough to sign out while the id is still awaited; the 600 ms wait below outlasts it.
    slow.delayMs = 300;
    service.injectFault(slow);
    bloc->add(UploadFileEvent{memoryFile(u"late.pdf"_s, patternBytes(100)), kFolder});
    // Waits until the request has reached the service, so that the sign-out falls between question
    // and answer. Signing out sooner could pass without testing a late id.
    ASSERT_TRUE(waitUntil([&] { return !service.journal().matching(slow.path).isEmpty(); }));
    bloc->add(ClearAllEvent{});
    // Waits out the slow answer on purpose: nothing may follow it.
    processEventsFor(600ms);
    EXPECT_TRUE(std::holds_alternative<FileUploadInitial>(bloc->state()));
    // Neither a part address was asked for nor any data sent.
    EXPECT_TRUE(presigns().isEmpty());
    EXPECT_TRUE(puts().isEmpty());
}

// A file that never gets a row is still told: the state that follows carries the failure.
TEST_F(FileUploadBlocTest, AFileThatCannotStartIsReported)
{
    const QString path = u"users/{uid}/file/s3/multipart/upload_id"_s;
    // The logout must stay last: the cases share one session and nothing signs in again, so a case
    // after it would fail for the wrong reason.
    const std::vector<std::pair<const char *, std::function<void()>>> cases{
        {"a failed request", [&] { fault(path, 500); }},
        {"an answer without a path",
         [&] { fault(path, 200, 1, R"({"status":"created","upload_id":"up-x"})"); }},
        {"an answer without an id",
         [&] { fault(path, 200, 1, R"({"status":"created","upload_path":"p/q"})"); }},
        {"nobody signed in", [&] { await(provider->logout()); }},
    };
    for (const auto &[name, inject] : cases) {
        SCOPED_TRACE(name);
        inject();
        // Counted before the event, so the wait ends on an emission that follows it and not on the
        // previous case's failure.
        const auto count = states.size();
        bloc->add(UploadFileEvent{memoryFile(u"never.pdf"_s, patternBytes(10)), kFolder});
        ASSERT_TRUE(waitUntil([&] { return states.size() > count; }));
        const auto *s = std::get_if<FileUploadLoadedState>(&states.back());
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->startFailure);
        EXPECT_EQ(s->startFailure->filename, u"never.pdf"_s);
        EXPECT_TRUE(s->startFailure->error);
        // The failure travels beside the rows, since this file has none of its own.
        EXPECT_TRUE(s->uploads.isEmpty());
    }
    // Checked after the loop, so it covers the four cases together.
    EXPECT_TRUE(presigns().isEmpty());
}

} // namespace
} // namespace vesparo::test
