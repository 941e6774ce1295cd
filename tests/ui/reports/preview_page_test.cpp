/*
 * Runs the preview step of building a report against the fixture's service, and the section
 * navigator on its own with hand-made sections. A page test first sets how long the stored
 * template stays unready or how often its body fails, then calls generate, which queues the events
 * and makes the window, and then show, which puts the page into that window. From there the page's
 * poller drives the status reads, and the tests wait on the bloc's state, the page's widgets or
 * the requests the service has received. The page's two callbacks just raise counters, so a test
 * sees that the page asked to move on or back without a wizard around it.
 */
#include "reports_ui_fixture.h"

#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/home/content_area/reports/build_report/preview_failed_dialog.h"
#include "presentation/home/content_area/reports/build_report/preview_page.h"
#include "presentation/home/content_area/reports/build_report/preview_poller.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace build_report;
using namespace reports;
using test::processEventsFor;
using test::waitUntil;

class PreviewPageTest : public test::ReportsUiFixture {
protected:
    // A case's holder with a custom template on its way, as the instruction step leaves it.
    void generate(const QString &instruction)
    {
        // The events are added without waiting for their answers, so the page may be shown before
        // the template exists. A test that needs the template in the state has to wait for it
        // itself.
        signInAs(local::demoAccount());
        reports->add(LoadReportsEvent{u"case-carter"_s});
        reports->add(GetReportTemplatesEvent{});
        reports->add(CreateCustomTemplateEvent{instruction});
        window = std::make_unique<test::UiTestWindow>();
    }
    void show(std::chrono::milliseconds interval)
    {
        // The interval is the time between polls: 20ms gives a test many ticks quickly, 1h keeps
        // ticks out of it altogether.
        page = new PreviewPage(
            reports, [this] { ++forwards; }, [this] { ++backs; }, interval);
        window->pageLayout->addWidget(page);
    }
    void TearDown() override
    {
        // The page holds callbacks into this object, so it goes before the base class tears down.
        // If the test has deleted it already, the pointer is null and this does nothing.
        delete page;
        ReportsUiFixture::TearDown();
    }
    // Counts requests as they reach the service, so one whose answer is still delayed is included.
    // Requests to the same path with another method are left out.
    qsizetype statusReads() const
    {
        qsizetype n = 0;
        for (const auto &r : received(u"api/v1/report-template/{id}"_s))
            n += r.method == "GET" ? 1 : 0;
        return n;
    }
    // Null while the bloc is in another state. The pointer leads into the bloc's current state, so
    // fetch it again after events have run instead of keeping it.
    const ReportsLoadedState *loaded() const { return std::get_if<ReportsLoadedState>(&reports->state()); }
    int failureDialogs() const
    {
        int n = 0;
        // The cast gives null for a route with other content, so such routes add 0.
        for (auto *route : window->host->routes())
            n += qobject_cast<PreviewFailedDialog *>(route->content()) ? 1 : 0;
        return n;
    }

    // Becomes null when the page is destroyed, which lets a test delete the page halfway and call
    // show again.
    QPointer<PreviewPage> page;
    int forwards = 0;
    int backs = 0;
};

TEST_F(PreviewPageTest, AsksAtOnceThenMovesTheLoadingTextOnUntilTheLastOneSticks)
{
    // Far more reads than the test makes, so the template stays unready throughout.
    service.store().data().templateGenerationReads = 1000;
    generate(u"Spine only"_s);
    // With an hour between ticks, the one status read awaited below can come only from the page's
    // opening.
    show(1h);
    EXPECT_EQ(page->loadingLabel()->text(), u"Analyzing your instructions..."_s);
    ASSERT_TRUE(waitUntil([&] { return statusReads() == 1 && reports->isIdle(); })) << "before any tick";
    EXPECT_FALSE(page->nextButton()->isEnabled());
    EXPECT_TRUE(page->backButton()->isEnabled());
    shoot(u"wizard_preview_loading"_s);
    // The second page starts again at the first text, but on the same bloc and with the earlier
    // read still counted.
    delete page;

    // Every tick: the next text; from the fourth on the last one stays and the asking goes on.
    show(20ms);
    QStringList texts;
    // No events run between show and this connection, so the first tick is not missed. The label
    // has already moved on when it is read: tick 1 records the second text, tick 3 the last one,
    // and ticks 4 and 5 repeat it.
    QObject::connect(page->poller(), &PreviewPoller::ticked, page,
                     [&] { texts << page->loadingLabel()->text(); });
    // More than five ticks may have passed by the time the condition is checked, hence the
    // comparison of just the first five.
    ASSERT_TRUE(waitUntil([&] { return texts.size() >= 5; }));
    EXPECT_EQ(texts.mid(0, 5),
              (QStringList{u"Building the report sections..."_s, u"Adding sample content..."_s,
                           u"Finalizing the report preview..."_s, u"Finalizing the report preview..."_s,
                           u"Finalizing the report preview..."_s}));
    const auto reads = statusReads();
    EXPECT_TRUE(waitUntil([&] { return statusReads() > reads; }));
    EXPECT_TRUE(page->poller()->isActive());
}

TEST_F(PreviewPageTest, AReadyTemplateShowsItsSectionsAndThePollStops)
{
    generate(u"Spine only"_s);
    show(20ms);
    ASSERT_TRUE(waitUntil([&] { return page->navigator() != nullptr; }));
    EXPECT_TRUE(page->nextButton()->isEnabled());
    // The navigator may appear before the poller has stopped, so this is a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !page->poller()->isActive(); }));
    // Taken after the poll has stopped. The 100ms that follow would hold about five ticks of 20ms
    // if it were still running.
    const auto reads = statusReads();
    processEventsFor(100ms); // asserts that nothing happens
    EXPECT_EQ(statusReads(), reads);
    EXPECT_GT(page->navigator()->entries()->count(), 0);
    shoot(u"wizard_preview_ready"_s);
    window->window->resize(800, 700);
    shoot(u"wizard_preview_ready_800"_s);
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    EXPECT_EQ(forwards, 1);
}

TEST_F(PreviewPageTest, AFailedGenerationShowsItsDialogOnceAndGoesBack)
{
    // The marker in the instruction is what sets this case apart from the ready one.
    generate(u"Spine only [fail]"_s);
    show(20ms);
    ASSERT_TRUE(waitUntil([&] { return failureDialogs() == 1; }));
    EXPECT_FALSE(page->poller()->isActive());
    // Time for about five more ticks, any of which could put up a second dialog if the failure
    // were handled again.
    processEventsFor(100ms); // asserts that nothing happens
    EXPECT_EQ(failureDialogs(), 1);
    shoot(u"wizard_preview_failed"_s);
    PreviewFailedDialog *dialog = nullptr;
    for (auto *route : window->host->routes())
        if (auto *d = qobject_cast<PreviewFailedDialog *>(route->content()))
            dialog = d;
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(waitUntil([&] { return failureDialogs() == 0; }));
}

TEST_F(PreviewPageTest, ReadyWithoutItsBodyKeepsNextDisabledWhileThePollGoesOn)
{
    // One read makes the template ready, while the next three reads of its body fail. That leaves
    // a few ticks in which the status is ready and the body is missing.
    service.store().data().templateGenerationReads = 1;
    service.store().data().failingTemplateDataReads = 3;
    generate(u"Spine only"_s);
    show(20ms);
    // Waits on the state, because the page itself shows no sign of this stage.
    ASSERT_TRUE(waitUntil([&] {
        return loaded() && loaded()->customReportTemplate &&
               loaded()->customReportTemplate->status == u"ready"_s;
    }));
    EXPECT_FALSE(loaded()->customReportTemplateData);
    EXPECT_FALSE(page->nextButton()->isEnabled());
    EXPECT_TRUE(page->poller()->isActive());
    // The body arrives on a later tick; only then does the poll stop.
    ASSERT_TRUE(waitUntil([&] { return page->nextButton()->isEnabled(); }));
    EXPECT_TRUE(waitUntil([&] { return !page->poller()->isActive(); }));
    // The three failures were used up, so the body came from a later read and not from the first.
    EXPECT_EQ(service.store().data().failingTemplateDataReads, 0);
}

TEST_F(PreviewPageTest, TicksWhileARequestIsUnansweredSendNothingMore)
{
    service.store().data().templateGenerationReads = 1000;
    generate(u"Spine only"_s);
    // The fault below applies to a single GET, so the earlier requests must be finished and the
    // template known before it is set.
    ASSERT_TRUE(waitUntil([&] { return reports->isIdle() && loaded() && loaded()->customReportTemplate; }));
    service.injectFault(
        {.path = u"api/v1/report-template/{id}"_s, .method = "GET", .count = 1, .delayMs = 600});
    show(20ms);
    int ticks = 0;
    QObject::connect(page->poller(), &PreviewPoller::ticked, page, [&] { ++ticks; });
    // Ten ticks take about 200ms, well inside the 600ms delay, so the first request is still
    // unanswered here.
    ASSERT_TRUE(waitUntil([&] { return ticks >= 10; }));
    EXPECT_EQ(statusReads(), 1) << "one request in flight";
    // A second read can go out only after the slow answer, when about 30 ticks (600 / 20) have
    // passed.
    ASSERT_TRUE(waitUntil([&] { return statusReads() >= 2; }));
    const int ticksAtAnswer = ticks;
    // Ticks of the slow answer queued nothing: the asking goes on at one request per tick from here.
    processEventsFor(60ms); // asserts that nothing happens
    // Two reads were known at the answer; each later tick may add one, and one more is allowed for
    // timing. With 3 later ticks the limit is 6.
    EXPECT_LE(statusReads(), 2 + (ticks - ticksAtAnswer) + 1);
    // Had the ticks sent or queued requests, reads would be close to ticks. Instead there are
    // about 5 reads to some 33 ticks.
    EXPECT_LT(statusReads() + 10, ticks);
}

TEST_F(PreviewPageTest, LeavingThePageStopsTheAsking)
{
    service.store().data().templateGenerationReads = 1000;
    generate(u"Spine only"_s);
    show(20ms);
    ASSERT_TRUE(waitUntil([&] { return statusReads() >= 3; }));
    // The callback only counts, so the page stays until the test deletes it below.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    delete page;
    // A request already under way may still finish; sampling the count after that keeps it out of
    // the comparison.
    ASSERT_TRUE(waitUntil([&] { return reports->isIdle(); }));
    const auto reads = statusReads();
    processEventsFor(100ms); // asserts that nothing happens
    EXPECT_EQ(statusReads(), reads);
}

TEST(PreviewSectionNavigator, NamesEmptyHeadersByPositionAndStandsInForEmptyText)
{
    test::UiTestWindow window;
    // Each section is header, text and position. The empty headers at positions 1 and 3 become
    // "Section 1" and "Section 3", so the named section between them still counts.
    auto *navigator = new PreviewSectionNavigator({{u""_s, u"# One"_s, 1, {}},
                                                   {u"History"_s, u""_s, 2, {}},
                                                   {u""_s, u"<b>raw</b> [x](file:///etc/passwd)"_s, 3, {}}});
    window.pageLayout->addWidget(navigator);
    EXPECT_EQ(navigator->entries()->item(0)->text(), u"Section 1"_s);
    EXPECT_EQ(navigator->entries()->item(1)->text(), u"History"_s);
    EXPECT_EQ(navigator->entries()->item(2)->text(), u"Section 3"_s);
    EXPECT_EQ(navigator->selectedIndex(), 0);
    navigator->entries()->setCurrentRow(1);
    EXPECT_EQ(navigator->selectedIndex(), 1);
    EXPECT_EQ(navigator->shownText(), u"Content will be generated based on your selected files..."_s);
    navigator->entries()->setCurrentRow(2);
    // Raw HTML stays text.
    auto *content = navigator->content();
    ASSERT_TRUE(content);
    // The shared markdown view, which never opens a link by itself.
    ASSERT_TRUE(qobject_cast<MarkdownView *>(content));
    // If the HTML had been rendered, the tags would be gone from the plain text and just "raw"
    // would remain.
    const QString plain = content->property("plainText").toString();
    EXPECT_TRUE(plain.contains(u"<b>raw</b>"_s)) << plain.toStdString();
}

// A long template is read in parts from the event loop: choosing it shows its start at once, and in the
// end every table and the last words.
TEST(PreviewSectionNavigator, ALongTemplateShowsItsStartAtOnceAndAllItsTablesInTheEnd)
{
    const QString note =
        u"The record shows a visit with notes on the findings, the plan and the follow up. "_s;
    QString markdown;
    // Each round adds one table and one long paragraph, over 200,000 characters in the end. The
    // blank line after the table keeps the paragraph from being read as another row.
    for (int i = 0; i < 260; ++i)
        markdown += u"| Visit %1 | Provider |\n| --- | --- |\n| 2021 | Clinic %1 |\n\n"_s.arg(i) +
                    note.repeated(10) + u"\n\n"_s;
    markdown += u"The last words."_s;
    test::UiTestWindow window;
    auto *navigator =
        new PreviewSectionNavigator({{u"Short"_s, u"x"_s, 1, {}}, {u"Long"_s, markdown, 2, {}}});
    window.pageLayout->addWidget(navigator);
    // Counts tables at the top level of the document. For a plain text block the iterator's
    // current frame is null, which adds 0.
    const auto tables = [&] {
        auto *view = qobject_cast<MarkdownView *>(navigator->content());
        int count = 0;
        for (auto it = view->document()->rootFrame()->begin(); !it.atEnd(); ++it)
            count += qobject_cast<QTextTable *>(it.currentFrame()) ? 1 : 0;
        return count;
    };
    navigator->select(1);
    ASSERT_TRUE(qobject_cast<MarkdownView *>(navigator->content()));
    // No events have run since the selection, so this sees just the part that was read at once.
    EXPECT_LT(tables(), 260);
    EXPECT_FALSE(navigator->isComplete());
    ASSERT_TRUE(waitUntil([&] { return navigator->isComplete(); }, 60s));
    EXPECT_EQ(tables(), 260);
    const QString plain = navigator->content()->property("plainText").toString();
    EXPECT_TRUE(plain.endsWith(u"The last words."_s));
    // shownText gives back the markdown source, not the rendered text.
    EXPECT_EQ(navigator->shownText(), markdown);
}

} // namespace
} // namespace vesparo
