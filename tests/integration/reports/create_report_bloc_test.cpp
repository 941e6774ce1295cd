// The first-report flow's state holder over the real repositories and gateway against the demo service.
#include "bloc/create_report/create_report_bloc.h"
#include "core/message_error.h"
#include "data/repositories/signup_repository.h"
#include "data/repositories/user_settings_repository.h"
#include "data/services/dio_exception.h"
#include "documents/upload_store.h"
#include "store/demo_seed.h"

#include "support/recording_delay.h"
#include "support/session_fixture.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace first_report;

// Tests start a flow with makeBloc(), or further along with openOnTemplates() or openOnUploads(),
// then add events and wait with settled(). Results are read from page(), from the recorded states
// and from the service's journal. Three things are under the test's control: faults make chosen
// requests fail, the recording delay holds an upload in the middle, and the clock fixes the time
// in a report's name.
class CreateReportBlocTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        // An hour is far longer than any wait here, so the service's processing of stored files
        // does not finish during a test.
        service.store().uploads().setProcessingDelay(std::chrono::hours(1));
    }

    void TearDown() override
    {
        // A test may end before it has made a bloc, hence the check. Closing comes before the base
        // teardown so that the flow no longer works while the service goes away.
        if (bloc)
            bloc->close();
        bloc.reset();
        SessionFixture::TearDown();
    }

    void signInDemo() { signIn(local::demoAccount().phone, local::demoAccount().smsCode); }

    // A new flow with its own repositories; every state it emits is kept.
    void makeBloc()
    {
        // A test can open several flows in turn. The old one is closed before the list is cleared,
        // so that its states do not mix with those of the new flow.
        if (bloc)
            bloc->close();
        states.clear();
        auto auth = makeAuthRepository();
        // The fixture's delay and clock go in here, which lets a test hold an upload or set the
        // time without really waiting.
        auto signup = std::make_shared<SignupRepository>(
            api, api, preferences,
            SignupRepository::FirstReportApis{
                .cases = api, .documents = api, .reports = api, .log = log, .clock = clock, .delay = delay});
        auto settings = std::make_shared<UserSettingsRepository>(auth, api, api, provider);
        bloc = CreateReportBloc::create<CreateReportBloc>(signup, settings, auth, clock);
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(),
                         [this] { states.push_back(bloc->state()); });
    }

    // Null while the flow has no page, as after a refused condition. It reads the page state and
    // not the current state, so callers must not take a page as proof that the last state was no
    // error.
    const CreateReportPageState *page() const { return bloc->pageState() ? &*bloc->pageState() : nullptr; }
    bool idle() const { return bloc->isIdle(); }
    // Checks idleness and the page before calling until, so the predicate never gets a missing
    // page. It can succeed at once if the condition already holds, so use it for a condition that
    // the event changes.
    bool settled(const std::function<bool(const CreateReportPageState &)> &until) const
    {
        return test::waitUntil([&] { return idle() && page() && until(*page()); }, std::chrono::seconds(20));
    }

    // The flow opened for a legal practitioner, its case created and the templates loaded.
    void openOnTemplates()
    {
        makeBloc();
        bloc->add(CheckCreateReportConditionsEvent{u"legal"_s});
        // Any page will do: this only waits until the conditions are met and the flow is open,
        // which creating a case depends on.
        ASSERT_TRUE(settled([](const auto &) { return true; }));
        bloc->add(CreateCaseAndNavigateEvent{u"Ann"_s, u"Lee"_s});
        ASSERT_TRUE(
            settled([](const auto &s) { return s.currentPage == CreateReportPage::reportSelection; }));
        bloc->add(GetReportTemplatesEvent{});
        // A filled map alone is not enough, since the steps that follow use the selected template
        // too.
        ASSERT_TRUE(settled(
            [](const auto &s) { return !s.reportTemplatesMap.isEmpty() && s.selectedReportTemplate; }));
    }
    void openOnUploads()
    {
        openOnTemplates();
        bloc->add(NavigateToUploadFilesPageEvent{});
        ASSERT_TRUE(settled([](const auto &s) { return s.currentPage == CreateReportPage::uploadFiles; }));
    }
    // An unknown type gives an empty list, on which first() must not be called, so the templates
    // have to be loaded and the type present. The result is a copy and stays valid when the page
    // changes.
    ReportTemplate templateOf(const QString &type) const
    {
        return page()->reportTemplatesMap.value(type).first();
    }

    // The stated size and the real content have the same length, all of it the letter x.
    static PickedFile memoryFile(const QString &name, qsizetype size)
    {
        return PickedFile{name, size, std::make_shared<MemoryChunkSource>(QByteArray(size, 'x'), 1'048'576)};
    }
    // Returns when the row is no longer uploading, which includes a failed upload, so the caller
    // has to check the status if it matters. The row is found by name, so names must differ within
    // a test.
    void uploadAndWait(const QString &name, qsizetype size = 1000)
    {
        bloc->add(UploadCreateReportFileEvent{memoryFile(name, size)});
        ASSERT_TRUE(settled([&](const auto &s) {
            for (const auto &row : s.uploadedFiles) {
                if (row.filename == name)
                    return row.status != FileUploadStatus::uploading;
            }
            return false;
        }));
    }

    qsizetype count(const QString &pattern, const QByteArray &method = {}) const
    {
        return service.journal().matching(pattern, method).size();
    }
    // Applies once unless times says otherwise, so a second try at the same path gets the
    // service's normal answer.
    void fault(const QString &path, int status, int times = 1, const QByteArray &body = {})
    {
        local::Fault f;
        f.path = path;
        f.status = status;
        f.count = times;
        f.body = body;
        service.injectFault(f);
    }
    // Picks the states of one kind out of the history, in the order they were emitted, so back()
    // is the latest.
    template <typename S> std::vector<S> all() const
    {
        std::vector<S> out;
        for (const auto &state : states) {
            if (const auto *s = std::get_if<S>(&state))
                out.push_back(*s);
        }
        return out;
    }
    // The text the user would read for the last error, and whether it was the flow's own check.
    std::exception_ptr lastError() const
    {
        const auto failures = all<CreateReportErrorState>();
        return failures.empty() ? nullptr : failures.back().error;
    }
    // Gives the kinds of failure different texts, so one comparison checks both kind and content:
    // the flow's own checks start with "flow: " and a refused request gives "status 402". A
    // request that got no answer gives "status 0". The pointer must not be null, so wait for
    // lastError() first.
    static QString textOf(const std::exception_ptr &error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const MessageError &e) {
            return e.text();
        } catch (const CreateReportFlowError &e) {
            return u"flow: "_s + QString::fromUtf8(e.what());
        } catch (const DioException &e) {
            return u"status "_s + QString::number(e.response() ? e.response()->statusCode : 0);
        } catch (...) {
        }
        return u"other"_s;
    }

    std::shared_ptr<test::RecordingDelay> delay = std::make_shared<test::RecordingDelay>();
    std::shared_ptr<CreateReportBloc> bloc;
    std::vector<CreateReportState> states;
};

TEST_F(CreateReportBlocTest, TheConditionsDecideWhetherTheFlowOpens)
{
    signInDemo();
    const QString organizations = u"users/{uid}/organizations"_s;
    struct Case {
        QString userType;
        bool failOrganizations;
        std::optional<QString> refusal; // absent: the flow opens
        qsizetype organizationCalls;
    };
    // The first two are refused by their type alone, with no request for organizations. An empty
    // type is no refusal: the organizations are asked for and the flow opens. With "medical" it is
    // the failed request that refuses, as unverified.
    const QList<Case> cases{
        {u"others"_s, false, CreateReportBloc::othersText(), 0},
        {u"unknown"_s, false, CreateReportBloc::settingsNotLoadedText(), 0},
        {QString(), false, std::nullopt, 1},
        {u"medical"_s, true, CreateReportBloc::unverifiedText(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userType.toStdString());
        // Cleared in each round, so the number of organization requests belongs to this case
        // alone.
        service.journal().clear();
        if (c.failOrganizations)
            fault(organizations, 500);
        makeBloc();
        bloc->add(CheckCreateReportConditionsEvent{c.userType});
        // Two states are the least to expect, the check in progress and its outcome. The count
        // keeps the wait from ending on an idle bloc that has not started yet.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && states.size() >= 2; }));
        EXPECT_TRUE(std::holds_alternative<CreateReportCheckingConditionsState>(states.front()));
        if (c.refusal) {
            const auto *refused = std::get_if<CreateReportConditionsNotMetState>(&bloc->state());
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->message, *c.refusal);
        } else {
            ASSERT_TRUE(page());
            EXPECT_EQ(page()->currentPage, CreateReportPage::caseInfo);
            EXPECT_FALSE(page()->organizations.isEmpty());
        }
        EXPECT_EQ(count(organizations, "GET"), c.organizationCalls);
    }

    // A user in no organization is refused too.
    test::await(provider->logout());
    signIn();
    makeBloc();
    bloc->add(CheckCreateReportConditionsEvent{u"legal"_s});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && states.size() >= 2; }));
    const auto *refused = std::get_if<CreateReportConditionsNotMetState>(&bloc->state());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, CreateReportBloc::noOrganizationText());
}

TEST_F(CreateReportBlocTest, ADoublePressCreatesOneCaseWithItsFolder)
{
    signInDemo();
    makeBloc();
    bloc->add(CheckCreateReportConditionsEvent{u"legal"_s});
    ASSERT_TRUE(settled([](const auto &) { return true; }));
    service.journal().clear();
    bloc->add(CreateCaseAndNavigateEvent{u" Ann "_s, u"Lee"_s});
    // Added before the event loop can bring any answer, so the second press comes while the first
    // case is still being created.
    bloc->add(CreateCaseAndNavigateEvent{u" Ann "_s, u"Lee"_s});
    ASSERT_TRUE(settled([](const auto &s) { return s.currentPage == CreateReportPage::reportSelection; }));
    EXPECT_EQ(count(u"users/{uid}/case"_s, "POST"), 1);
    EXPECT_EQ(count(u"users/{uid}/folders"_s, "POST"), 1);
    const auto body = bodyOf(service.journal().matching(u"users/{uid}/case"_s, "POST").first());
    // The first name keeps its spaces and one more joins the names: " Ann ", a space and "Lee"
    // give two spaces before Lee.
    EXPECT_EQ(body.value(u"name"_s).toString(), u" Ann  Lee"_s) << "the names as typed";
    EXPECT_EQ(body.value(u"organization_id"_s).toString(), page()->organizations.first().id);
    const auto folder = service.journal().matching(u"users/{uid}/folders"_s, "POST").first();
    const auto folders = QJsonDocument::fromJson(folder.body).array();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders.first().toObject().value(u"name"_s).toString(), u"My Folder"_s);
    // The folder hangs under the new case, so the case has to exist before the folder is
    // requested.
    EXPECT_EQ(folders.first().toObject().value(u"parent_id"_s).toString(), page()->createdCase->id);
    ASSERT_TRUE(page()->createdFolder);
    EXPECT_EQ(page()->createdCase->contact.firstName, u" Ann "_s);
    EXPECT_FALSE(page()->creatingCase);

    // Back on the case page, Next moves on without another case.
    bloc->add(NavigateToPreviousPageEvent{});
    bloc->add(CreateCaseAndNavigateEvent{u"Ann"_s, u"Lee"_s});
    ASSERT_TRUE(settled([](const auto &s) { return s.currentPage == CreateReportPage::reportSelection; }));
    // Still one request: the flow remembers the case it created and only changes the page.
    EXPECT_EQ(count(u"users/{uid}/case"_s, "POST"), 1);
}

TEST_F(CreateReportBlocTest, TemplatesLoadOnceAndBodiesComeFromTheCache)
{
    signInDemo();
    openOnTemplates();
    EXPECT_EQ(page()->reportTemplatesMap.keys().mid(0, 5),
              (QList<QString>{u"medical"_s, u"medmal"_s, u"pi"_s, u"ssdi"_s, u"va"_s}));
    EXPECT_EQ(page()->selectedReportTemplate->reportType, u"medical"_s) << "the first medical template";
    // The states so far include the first load with its loading phase, so the loop below starts
    // after them.
    const auto before = states.size();
    bloc->add(GetReportTemplatesEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(count(u"api/v1/report-template"_s, "GET"), 1);
    for (auto i = before; i < states.size(); ++i) {
        const auto *s = std::get_if<CreateReportPageState>(&states[i]);
        EXPECT_TRUE(s && !s->loading) << "no loading state for a cached list";
    }

    const ReportTemplate a = templateOf(u"medical"_s);
    const ReportTemplate b = templateOf(u"pi"_s);
    const auto bodyCalls = [&](const ReportTemplate &t) {
        return count(u"api/v1/report-template/"_s + t.id, "GET");
    };
    // The journal is not cleared between the rounds, so the counts are totals: choosing a, b and a
    // again leaves a at 1, since its second visit is served from the cache.
    for (const auto &[chosen, calls] : {std::pair{a, 1}, std::pair{b, 1}, std::pair{a, 1}}) {
        bloc->add(UpdateSelectedReportTemplateEvent{chosen});
        bloc->add(NavigateToUploadFilesPageEvent{});
        ASSERT_TRUE(settled([](const auto &s) { return s.currentPage == CreateReportPage::uploadFiles; }));
        // The body in the page must belong to the template just chosen, also when it comes from
        // the cache.
        EXPECT_EQ(page()->selectedReportTemplateData->id, chosen.id + u"-data"_s);
        EXPECT_EQ(bodyCalls(chosen), calls) << chosen.name.toStdString();
        bloc->add(NavigateToPreviousPageEvent{});
        ASSERT_TRUE(
            settled([](const auto &s) { return s.currentPage == CreateReportPage::reportSelection; }));
    }
}

TEST_F(CreateReportBlocTest, TwoUploadsKeepBothRowsAndTheFlagUntilBothHaveEnded)
{
    signInDemo();
    openOnUploads();
    // While held, an upload stops at its delay. This makes the two overlap reliably, which small
    // files would otherwise do only by chance.
    delay->setHeld(true);
    bloc->add(UploadCreateReportFileEvent{memoryFile(u"a.pdf"_s, 2000)});
    bloc->add(UploadCreateReportFileEvent{memoryFile(u"b.pdf"_s, 3000)});
    // Both wait before their completion.
    ASSERT_TRUE(test::waitUntil([&] { return delay->pending() == 2; }));
    ASSERT_TRUE(test::waitUntil([&] { return page()->uploadedFiles.size() == 2; }));
    EXPECT_TRUE(page()->isUploading);
    const auto from = states.size();
    delay->release();
    ASSERT_TRUE(settled([](const auto &s) { return s.uploadedFiles.size() == 2 && !s.isUploading; }));
    // When the first had ended the flag still stood for the second.
    bool oneEndedWhileTheOtherRan = false;
    for (auto i = from; i < states.size(); ++i) {
        const auto *s = std::get_if<CreateReportPageState>(&states[i]);
        if (!s || s->uploadedFiles.size() != 2)
            continue;
        // Counts the rows that are done: 0 while both run, 1 in the moment under test and 2 at the
        // end. At 1 the flag has to be set still.
        const int ended = int(s->uploadedFiles[0].status == FileUploadStatus::done) +
                          int(s->uploadedFiles[1].status == FileUploadStatus::done);
        if (ended == 1) {
            oneEndedWhileTheOtherRan = true;
            EXPECT_TRUE(s->isUploading);
        }
    }
    // Without this the loop could pass without having seen the state it is meant to check.
    EXPECT_TRUE(oneEndedWhileTheOtherRan);
    for (const auto &row : page()->uploadedFiles) {
        EXPECT_TRUE(row.fileId && !row.fileId->isEmpty());
        EXPECT_EQ(row.folderId, page()->createdFolder->id);
    }
}

TEST_F(CreateReportBlocTest, EachProgressMovesItsRowToTheEndAndTheReportFollowsThatOrder)
{
    signInDemo();
    openOnUploads();
    // a.pdf waits before its completion while b.pdf runs through and ends first.
    delay->setHeld(true);
    bloc->add(UploadCreateReportFileEvent{memoryFile(u"a.pdf"_s, 2000)});
    ASSERT_TRUE(test::waitUntil([&] { return delay->pending() == 1; }));
    // Lets later delays through but does not wake a.pdf, which is already waiting and goes on only
    // at release().
    delay->setHeld(false);
    const auto ended = [&](const QString &name) {
        for (const auto &row : page()->uploadedFiles)
            if (row.filename == name)
                return row.status == FileUploadStatus::done;
        return false;
    };
    bloc->add(UploadCreateReportFileEvent{memoryFile(u"b.pdf"_s, 1000)});
    ASSERT_TRUE(test::waitUntil([&] { return ended(u"b.pdf"_s); }));
    ASSERT_FALSE(ended(u"a.pdf"_s));
    delay->release();
    ASSERT_TRUE(settled([](const auto &s) { return s.uploadedFiles.size() == 2 && !s.isUploading; }));
    const auto rows = page()->uploadedFiles;
    ASSERT_EQ(rows.size(), 2);
    // a.pdf was added first, but its last progress came after that of b.pdf, so its row moved
    // behind it.
    EXPECT_EQ(rows[0].filename, u"b.pdf"_s);
    EXPECT_EQ(rows[1].filename, u"a.pdf"_s);
    ASSERT_TRUE(rows[0].fileId && rows[1].fileId);

    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(settled([](const auto &s) { return s.reportCreated; }));
    const auto posts = service.journal().matching(u"users/{uid}/case/{caseId}/report"_s, "POST");
    ASSERT_EQ(posts.size(), 1);
    // The ids go out in the order of the rows on the page and not in the order the files were
    // added.
    EXPECT_EQ(bodyOf(posts.first()).value(u"file_ids"_s).toArray(),
              (QJsonArray{*rows[0].fileId, *rows[1].fileId}));
}

TEST_F(CreateReportBlocTest, TheReportCarriesTheStoredFilesOnlyAndGoesOutOnce)
{
    signInDemo();
    openOnUploads();
    uploadAndWait(u"a.pdf"_s);
    // Every attempt at the second file's part is refused: its row fails.
    fault(u"users/{uid}/file/s3/multipart/presign_url/*"_s, 500, 3);
    uploadAndWait(u"b.pdf"_s);
    ASSERT_EQ(page()->uploadedFiles.size(), 2);
    EXPECT_EQ(page()->uploadedFiles[1].status, FileUploadStatus::error);
    // Copied now, as the page will change; it is the only id the report may carry, since the row
    // of b.pdf has failed.
    const QString storedId = *page()->uploadedFiles[0].fileId;

    // Single digits on purpose: 9:05:07 on 4 March has to appear in the name as 2025-03-04
    // 09:05:07, with leading zeros.
    clock->set(QDateTime(QDate(2025, 3, 4), QTime(9, 5, 7)));
    bloc->add(CreateReportRequestEvent{});
    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(settled([](const auto &s) { return s.reportCreated; }));
    // The first two requests overlap, while this third one comes after the report was created;
    // neither repetition may send another.
    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    const auto posts = service.journal().matching(u"users/{uid}/case/{caseId}/report"_s, "POST");
    ASSERT_EQ(posts.size(), 1);
    const auto body = bodyOf(posts.first());
    EXPECT_EQ(body.value(u"file_ids"_s).toArray(), QJsonArray{storedId});
    const ReportTemplate chosen = *page()->selectedReportTemplate;
    EXPECT_EQ(body.value(u"report_name"_s).toString(),
              u"Ann Lee - "_s + chosen.name + u" - 2025-03-04 09:05:07"_s);
    EXPECT_EQ(body.value(u"workflow"_s).toString(), chosen.workflow);
    EXPECT_EQ(body.value(u"instruction"_s).toString(), page()->selectedReportTemplateData->instruction);
    EXPECT_FALSE(page()->creatingReport);

    // The flag only tells the page about the new report. With it cleared, the next request must
    // still send nothing, so the protection cannot rest on the flag alone.
    bloc->add(ResetReportCreatedFlagEvent{});
    ASSERT_TRUE(settled([](const auto &s) { return !s.reportCreated; }));
    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(count(u"users/{uid}/case/{caseId}/report"_s, "POST"), 1)
        << "a created report is never sent again";
}

TEST_F(CreateReportBlocTest, ARefusalForCreditsLeavesTheFlowOnTheUploadPage)
{
    signInDemo();
    openOnUploads();
    uploadAndWait(u"a.pdf"_s);
    // The fault is used up by one request, which is why the second try further down succeeds
    // without removing it.
    fault(u"users/{uid}/case/{caseId}/report"_s, 402);
    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && lastError(); }));
    ASSERT_TRUE(settled([](const auto &s) { return !s.creatingReport; }));
    EXPECT_EQ(textOf(lastError()), u"status 402"_s);
    EXPECT_EQ(page()->currentPage, CreateReportPage::uploadFiles);
    EXPECT_FALSE(page()->reportCreated);
    // The error is a state of its own in the history, and the page state follows it, so the flow
    // can be used again at once.
    EXPECT_TRUE(std::holds_alternative<CreateReportPageState>(bloc->state()));

    // Once credits are there, the same flow can try again.
    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(settled([](const auto &s) { return s.reportCreated; }));
}

TEST_F(CreateReportBlocTest, AnotherTemplatesBodyIsNeverSent)
{
    signInDemo();
    openOnUploads();
    uploadAndWait(u"a.pdf"_s);
    // Makes sure that a body is held for the first template; otherwise its absence after the
    // switch would prove nothing.
    ASSERT_TRUE(page()->selectedReportTemplateData);
    const ReportTemplate other = templateOf(u"pi"_s);
    bloc->add(NavigateToPreviousPageEvent{});
    bloc->add(UpdateSelectedReportTemplateEvent{other});
    // The other template's answer comes without a body.
    fault(u"api/v1/report-template/"_s + other.id, 200, 1,
          R"({"ok":true,"data":{"id":")" + other.id.toUtf8() + "\"}}");
    // The page opens although the answer has no body. The first template's body must be gone by
    // then, or it would be sent under the other template's name.
    bloc->add(NavigateToUploadFilesPageEvent{});
    ASSERT_TRUE(settled([](const auto &s) { return s.currentPage == CreateReportPage::uploadFiles; }));
    EXPECT_FALSE(page()->selectedReportTemplateData);

    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && lastError(); }));
    EXPECT_EQ(textOf(lastError()), CreateReportBloc::templateDataMissingText());
    EXPECT_FALSE(page()->creatingReport);
    // The missing body is noticed before sending, so no report request reaches the service.
    EXPECT_EQ(count(u"users/{uid}/case/{caseId}/report"_s, "POST"), 0);
}

TEST_F(CreateReportBlocTest, ClosingTheFlowStopsARunningUpload)
{
    signInDemo();
    openOnUploads();
    delay->setHeld(true);
    bloc->add(UploadCreateReportFileEvent{memoryFile(u"a.pdf"_s, 2000)});
    // The upload has got as far as its delay, so closing the flow meets work that is truly under
    // way.
    ASSERT_TRUE(test::waitUntil([&] { return delay->pending() == 1; }));
    const auto rows = page()->uploadedFiles;
    bloc->close();
    // Released only after the close, so the upload wakes up in a closed flow and must stop there
    // instead of completing.
    delay->release();
    settle(); // nothing more may happen: a fixed wait
    EXPECT_EQ(count(u"users/{uid}/folders/{folder}/file/s3/multipart/upload_id/*"_s, "POST"), 0);
    // The page can still be read after the close, and its rows are as many as before.
    EXPECT_EQ(page()->uploadedFiles.size(), rows.size());
}

TEST_F(CreateReportBlocTest, TheFlowsOwnChecksFailWithItsTexts)
{
    signInDemo();
    openOnUploads();
    // No stored file yet.
    bloc->add(CreateReportRequestEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && lastError(); }));
    EXPECT_EQ(textOf(lastError()), u"flow: No files to create report with"_s);
    // An upload whose id cannot be had leaves no row.
    fault(u"users/{uid}/file/s3/multipart/upload_id"_s, 200, 1, R"({"status":"created"})");
    bloc->add(UploadCreateReportFileEvent{memoryFile(u"a.pdf"_s, 10)});
    // An error from the first check is already there, so waiting for lastError() would end at
    // once. The wait is for a different text instead.
    ASSERT_TRUE(test::waitUntil(
        [&] { return idle() && textOf(lastError()) != u"flow: No files to create report with"_s; }));
    EXPECT_EQ(textOf(lastError()), u"flow: Failed to acquire upload ID"_s);
    EXPECT_TRUE(page()->uploadedFiles.isEmpty());
    // The failed start must also take back the uploading flag, or the page would seem busy with no
    // row to show for it.
    EXPECT_FALSE(page()->isUploading);
}

} // namespace
} // namespace vesparo
