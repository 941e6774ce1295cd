/*
 * Runs a ReportDownloadBloc against a scripted status service and a fake clock, and checks when
 * each export is asked about, how its progress grows, and what replacing or clearing does to it.
 * The fixture gives the bloc a factory whose fetchers read one shared StatusScript, so a test
 * steers the answers and counts the calls through the same object. Tests send an event, wait for
 * the bloc to go idle, then move the clock to make timers due.
 */
#include "bloc/report_download/report_download_bloc.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace report_download;

// The service's side of the status checks: the calls it received, and its answers in order (the last
// one repeats). An answer "throw" fails the request.
struct StatusScript {
    QStringList calls; // "case/report"
    std::deque<QString> answers{u"processing"_s};
};

// The ids are taken by value because reference parameters of a coroutine could dangle once it
// suspends. The call is recorded before the answer is chosen, so failed and empty checks count in
// calls() too.
QCoro::Task<std::optional<QString>> answer(std::shared_ptr<StatusScript> script, QString caseId,
                                           QString reportId)
{
    script->calls.append(caseId + u'/' + reportId);
    const QString next = script->answers.front();
    // Keeps the last answer in the queue: {ready, processing} gives "ready" once and "processing"
    // from then on. The queue must hold at least one answer, since front() on an empty deque is
    // undefined.
    if (script->answers.size() > 1)
        script->answers.pop_front();
    if (next == u"throw")
        throw std::runtime_error("status request failed");
    if (next.isEmpty())
        co_return std::nullopt;
    co_return next;
}

class ReportDownloadBlocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The capture copies the shared pointer. Changing script->answers therefore reaches a
        // running bloc, while putting a new object in the member has no effect until SetUp()
        // builds another bloc.
        bloc = ReportDownloadBloc::create<ReportDownloadBloc>(
            [script = script](const QString &caseId, const QString &reportId) -> ReportStatusFetcher {
                return [script, caseId, reportId] { return answer(script, caseId, reportId); };
            },
            clock);
    }

    void add(ReportDownloadEvent event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    }
    void exportAs(const QString &reportId, const QString &type)
    {
        add(DownloadReportEvent{u"case-1"_s, reportId, u"Chronology"_s, type,
                                u"https://files.test/"_s + reportId + u'.' + type + u"?latest=true"_s});
    }
    // A fixed wait, only to assert that no check happens on its own: where there is a condition, wait on it.
    static void settle() { test::processEventsFor(30ms); }
    // The clock jumps first, then the event loop runs for a short real time so that due timers and
    // the coroutines they resume can finish before the test counts calls.
    void advance(std::chrono::milliseconds by)
    {
        clock->advance(by);
        settle();
    }
    qsizetype calls() const { return script->calls.size(); }
    std::shared_ptr<ReportDownloadEntity> entry(qsizetype i) const { return bloc->downloads().value(i); }
    // Null while the bloc is in another state, such as ReportDownloadInitial after a clear of
    // everything.
    const ReportDownloadLoadedState *loaded() const
    {
        return std::get_if<ReportDownloadLoadedState>(&bloc->state());
    }

    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<StatusScript> script = std::make_shared<StatusScript>();
    std::shared_ptr<ReportDownloadBloc> bloc;
};

TEST_F(ReportDownloadBlocTest, AnEditJustBeforeTheExportDelaysTheFirstCheckByTenSeconds)
{
    struct Case {
        const char *name;
        std::optional<int> markedSecondsBefore;
        bool delayed;
    };
    // The rows close in on the limit from both sides: a mark 59 s old still delays the first
    // check, one of exactly 60 s no longer does.
    const Case cases[] = {{"never marked", std::nullopt, false},
                          {"marked 59 s before", 59, true},
                          {"marked 60 s before", 60, false},
                          {"marked 61 s before", 61, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script brings calls() back to 0 for the row. The clock is carried over, so the
        // times below count from the row's own export.
        script = std::make_shared<StatusScript>();
        SetUp();
        const QString report = u"report-"_s + QString::fromLatin1(c.name).replace(u' ', u'-');
        if (c.markedSecondsBefore) {
            add(MarkRecentUpdateReportEvent{report});
            advance(std::chrono::seconds(*c.markedSecondsBefore));
        }
        exportAs(report, u"pdf"_s);
        ASSERT_TRUE(entry(0));
        EXPECT_EQ(entry(0)->shouldDelayStatusCheck, c.delayed);
        if (!c.delayed) {
            // At once: on the next turn of the event loop, with no time passing.
            ASSERT_TRUE(test::waitUntil([&] { return calls() == 1; }));
            EXPECT_EQ(script->calls.first(), u"case-1/"_s + report);
            advance(4999ms);
            EXPECT_EQ(calls(), 1);
            advance(1ms);
            EXPECT_EQ(calls(), 2);
            continue;
        }
        settle();
        EXPECT_EQ(calls(), 0);
        // A delayed first check falls at 10000 ms, and the usual 5 s rhythm starts from there,
        // which puts the second one at 15 s.
        advance(9999ms);
        EXPECT_EQ(calls(), 0);
        advance(1ms);
        EXPECT_EQ(calls(), 1);
        advance(5s);
        EXPECT_EQ(calls(), 2);
    }
}

TEST_F(ReportDownloadBlocTest, AnEntryReplacedOrClearedDuringItsWaitIsNeverChecked)
{
    add(MarkRecentUpdateReportEvent{u"r1"_s});
    exportAs(u"r1"_s, u"pdf"_s);
    auto first = entry(0);
    // With the mark at 0 s, the first entry's check is due at 10 s and that of its replacement,
    // exported at 5 s, at 15 s. A single call by 15 s shows that the replaced entry's wait was
    // cancelled.
    advance(5s);
    exportAs(u"r1"_s, u"pdf"_s); // still within the minute: waits too
    EXPECT_FALSE(first->isRunning());
    advance(5s); // the first one's moment passes
    EXPECT_EQ(calls(), 0);
    advance(5s); // the second one's
    EXPECT_EQ(calls(), 1);

    add(MarkRecentUpdateReportEvent{u"r2"_s});
    exportAs(u"r2"_s, u"docx"_s);
    add(ClearAllDownloadsEvent{});
    advance(30s);
    EXPECT_EQ(script->calls.filter(u"r2"_s).size(), 0);
}

TEST_F(ReportDownloadBlocTest, SameReportAndFormatReplacesTwoFormatsAreTrackedApart)
{
    script->answers = {u"processing"_s};
    exportAs(u"r1"_s, u"pdf"_s);
    exportAs(u"r1"_s, u"docx"_s);
    ASSERT_TRUE(test::waitUntil([&] { return calls() == 2; }));
    advance(12s); // two progress ticks each
    ASSERT_EQ(bloc->downloads().size(), 2);
    auto oldPdf = entry(0);
    EXPECT_NEAR(oldPdf->progress(), 0.02, 1e-9);

    const qsizetype before = calls();
    exportAs(u"r1"_s, u"pdf"_s);
    ASSERT_EQ(bloc->downloads().size(), 2);
    EXPECT_EQ(entry(0)->downloadType, u"docx");
    EXPECT_EQ(entry(1)->downloadType, u"pdf"); // the new one, listed last
    EXPECT_EQ(entry(1)->progress(), 0);
    EXPECT_NE(entry(1), oldPdf);
    EXPECT_FALSE(oldPdf->isRunning());
    EXPECT_TRUE(entry(0)->isRunning());
    // The new pdf's immediate check has to be over before the answers are swapped, or it could
    // take the "ready" meant for the docx.
    ASSERT_TRUE(test::waitUntil([&] { return calls() == before + 1; }));

    // Each format is checked on its own schedule: the docx (due at 15 s) hears "ready", the new pdf
    // (due at 17 s) does not.
    script->answers = {u"ready"_s, u"processing"_s};
    advance(5s);
    EXPECT_TRUE(entry(0)->isReady());
    EXPECT_FALSE(entry(1)->isReady());
    EXPECT_TRUE(entry(1)->isRunning());
}

TEST_F(ReportDownloadBlocTest, AFirstReadyJumpsToOneAndStopsTheEntry)
{
    script->answers = {u"ready"_s};
    exportAs(u"r1"_s, u"csv"_s);
    ASSERT_TRUE(test::waitUntil([&] { return entry(0)->isReady(); }));
    EXPECT_EQ(entry(0)->progress(), 1.0);
    EXPECT_FALSE(entry(0)->isRunning());
    // Neither checks nor progress may keep a timer once the entry is ready.
    EXPECT_EQ(clock->activeTimers(), 0);
    advance(60s);
    EXPECT_EQ(calls(), 1);
}

TEST_F(ReportDownloadBlocTest, ProgressGrowsByStepsUpToNinetyNineHundredths)
{
    exportAs(u"r1"_s, u"pdf"_s);
    advance(6s * 11);
    // Eleven additions of 0.01 fall just below 0.11: the window shows 10 %.
    EXPECT_EQ(static_cast<int>(entry(0)->progress() * 100), 10);
    // Without the cap, 211 ticks of 0.01 would add up to about 2.11. The comparison is exact, so
    // the capped value has to equal the constant and not just come close.
    advance(6s * 200);
    EXPECT_EQ(entry(0)->progress(), ReportDownloadEntity::kMaxPreparingProgress);
    EXPECT_FALSE(entry(0)->isReady());
}

TEST_F(ReportDownloadBlocTest, AFailedOrEmptyCheckIsAskedAgainAtTheNextTick)
{
    // The checks fall at 0, 5 and 10 s: the first fails, the second brings no status, and the
    // third still finishes the entry, so neither miss may end the polling.
    script->answers = {u"throw"_s, u""_s, u"ready"_s};
    exportAs(u"r1"_s, u"pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] { return calls() == 1; }));
    EXPECT_EQ(entry(0)->status(), u"");
    EXPECT_TRUE(entry(0)->isRunning());
    advance(5s); // no status in the answer: nothing changes
    EXPECT_EQ(calls(), 2);
    EXPECT_EQ(entry(0)->status(), u"");
    advance(5s);
    EXPECT_EQ(calls(), 3);
    EXPECT_TRUE(entry(0)->isReady());
}

TEST_F(ReportDownloadBlocTest, ClearDownloadedKeepsWhatIsStillPreparing)
{
    script->answers = {u"ready"_s, u"processing"_s};
    exportAs(u"r1"_s, u"pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] { return entry(0)->isReady(); }));
    exportAs(u"r2"_s, u"pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] { return calls() == 2; }));
    add(ClearDownloadedReportsEvent{});
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(loaded()->hidden);
    ASSERT_EQ(bloc->downloads().size(), 1);
    EXPECT_EQ(entry(0)->reportId, u"r2");
    EXPECT_TRUE(entry(0)->isRunning());
    advance(5s);
    // The third call comes from r2's own schedule, which clearing its finished neighbour must not
    // disturb.
    EXPECT_EQ(calls(), 3);

    // The next emission shows the window again, with the same list object.
    const auto list = loaded()->downloads;
    add(RefreshEvent{});
    EXPECT_FALSE(loaded()->hidden);
    EXPECT_EQ(loaded()->downloads, list);
}

TEST_F(ReportDownloadBlocTest, ClearAllStopsEveryTimerAndForgetsTheMarks)
{
    // The mark gives the clear two kinds of entry to stop: r1 still waits for its delayed first
    // check, while r2 is checked without a delay.
    add(MarkRecentUpdateReportEvent{u"r1"_s});
    exportAs(u"r1"_s, u"pdf"_s);
    exportAs(u"r2"_s, u"docx"_s);
    add(MinimizeDownloadWindowEvent{});
    EXPECT_TRUE(loaded()->minimized);
    ASSERT_GT(clock->activeTimers(), 0);
    add(ClearAllDownloadsEvent{});
    EXPECT_TRUE(std::holds_alternative<ReportDownloadInitial>(bloc->state()));
    EXPECT_EQ(clock->activeTimers(), 0);
    EXPECT_TRUE(bloc->downloads().isEmpty());
    const qsizetype before = calls();
    advance(60s);
    EXPECT_EQ(calls(), before);

    // The mark is gone: a new export is checked at once, and the window starts unfolded.
    exportAs(u"r1"_s, u"pdf"_s);
    EXPECT_FALSE(entry(0)->shouldDelayStatusCheck);
    EXPECT_FALSE(loaded()->minimized);
}

TEST_F(ReportDownloadBlocTest, EveryEmissionIsNewAndTheTextFormHidesTheQuery)
{
    exportAs(u"r1"_s, u"pdf"_s);
    int emitted = 0;
    // Connected after the export, so the counter sees the two refreshes and nothing earlier.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++emitted; });
    add(RefreshEvent{});
    add(RefreshEvent{}); // the clock did not move
    EXPECT_EQ(emitted, 2);
    EXPECT_FALSE(entry(0)->toString().contains(u"latest"_s));
    EXPECT_TRUE(entry(0)->toString().startsWith(u"ReportDownloadEntity(reportId: r1, name: Chronology"_s));
}

} // namespace
} // namespace vesparo
