// Reports end to end: the real start-up against the local service in-process, a sign-in, a case's
// Reports tab, the build-report wizard driven through its pages, and a rebuild from a report's row.
#include "bloc/directory/directory_bloc.h"
#include "local_service.h"
#include "presentation/app/my_app.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/build_report_window.h"
#include "presentation/home/content_area/reports/build_report/preview_page.h"
#include "presentation/home/content_area/reports/build_report/report_type_item.h"
#include "presentation/home/content_area/reports/build_report/select_files_page.h"
#include "presentation/home/content_area/reports/build_report/source_file_list.h"
#include "presentation/home/content_area/reports/build_report/source_files_browser.h"
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_dialog.h"
#include "presentation/home/content_area/reports/report_list/report_list_delegate.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/home/content_area/reports/reports_management.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/screenshots.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Starts each test signed in on the home page and offers the steps the tests share.
// openReportsTab() comes first, then chooseTemplate() and pickFiles() walk through the wizard, and
// the tests click the remaining pages themselves. The application runs in real time here, so each
// step ends in a wait for the state the next one needs.
class ReportsRoadTest : public test::RoadFixture {
protected:
    void SetUp() override
    {
        RoadFixture::SetUp();
        // A fatal assertion in the base SetUp() only leaves that function, so without this check
        // the application would be started on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        startApp();
        signIn(local::demoAccount());
        // Windows lying over the home page would otherwise receive the clicks meant for the pages
        // below.
        closeHomeWindows();
    }
    // Short, because the tests wait in real time for readyAt, but not zero: the first test still
    // has to find the new report in the "queue" state.
    void seed() override { service.store().data().reportBuildMs = 300; }

    ReportsManagement *reportsPage() const
    {
        return window->routerView() ? window->routerView()->findChild<ReportsManagement *>() : nullptr;
    }
    // Dereferences the page without a check, so conditions that may run while the page is being
    // replaced ask for reportsPage() first.
    ReportListView *list() const { return reportsPage()->listView(); }
    // Counts only the GET requests in the journal for this path, which are the loads of the list.
    qsizetype listLoads(const QString &caseId) const
    {
        qsizetype n = 0;
        for (const auto &r : service.journal().matching(u"users/{uid}/case/"_s + caseId + u"/reports"_s))
            n += r.method == "GET" ? 1 : 0;
        return n;
    }
    // The case's Reports tab through its tab bar, loaded with `count` reports.
    void openReportsTab(const QString &caseId, qsizetype count)
    {
        // Enters by way of Documents, so that the click on the Reports tab is a real change of
        // route.
        ASSERT_TRUE(window->router()->go(u"/home/cases/"_s + caseId + u"/documents"_s));
        ASSERT_TRUE(test::waitUntil(
            [&] { return qobject_cast<CaseDetailShell *>(window->routerView()->caseShell()) != nullptr; }));
        auto *tabs = qobject_cast<CaseDetailShell *>(window->routerView()->caseShell())->tabBar();
        // The tabs are drawn by the tab bar and aren't widgets of their own, so the click goes to
        // the centre of the tab's rectangle.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CaseDetailShell::reportsTab).center());
        ASSERT_TRUE(test::waitUntil([&] {
            return location() == u"/home/cases/"_s + caseId + u"/reports"_s && reportsPage() &&
                   reportsPage()->isVisible() && list()->isVisible() &&
                   list()->model()->allReports().size() == count;
        }));
    }
    // Finds the wizard among the contents of the overlay's routes. Null means that it isn't open,
    // which the tests also use to see that it closed after a build.
    BuildReportWindow *wizard() const
    {
        for (auto *route : window->overlay()->routes())
            if (auto *w = qobject_cast<BuildReportWindow *>(route->content()))
                return w;
        return nullptr;
    }
    // Null both without a wizard and while another page is current, so polling it for a page type
    // waits for that page to arrive.
    template <typename P> P *wizardPage() const
    {
        return wizard() ? qobject_cast<P *>(wizard()->currentPage()) : nullptr;
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Builds a report on a case whose organization has no credits left.
    void buildWithoutCredits(bool tokenExpires);
    // Saves two pictures per name, such as road_wizard_home_1280 and road_wizard_home_800, and
    // does nothing when no screenshot directory is set.
    void shoot(const QString &name)
    {
        if (test::screenshotDir().isEmpty())
            return;
        EXPECT_TRUE(test::waitForAnimations(window.get()));
        for (int width : {1280, 800}) {
            window->resize(width, 800);
            test::saveScreenshot(window.get(), name + u'_' + QString::number(width));
        }
        // Back to the normal size, so that the steps after a picture run in the same layout as
        // without one.
        window->resize(1280, 800);
    }

    // Goes through the wizard's home and template pages, choosing `templateName` of the selected type's
    // list (after choosing the type tile `typeIndex` when given).
    void chooseTemplate(const QString &templateName, int typeIndex = -1, int steps = 4)
    {
        // This button belongs to a list that has reports; for the empty list buildWithoutCredits()
        // uses a different one.
        click(list()->buildButton());
        ASSERT_TRUE(test::waitUntil([&] {
            return wizardPage<BuildReportHomePage>() &&
                   wizardPage<BuildReportHomePage>()->buildButton()->isEnabled();
        }));
        shoot(u"road_wizard_home"_s);
        click(wizardPage<BuildReportHomePage>()->buildButton());
        ASSERT_TRUE(test::waitUntil([&] { return wizardPage<CustomizeReportPage>() != nullptr; }));
        // With -1 the type that the page has selected by itself is kept.
        if (typeIndex >= 0) {
            click(wizardPage<CustomizeReportPage>()->typeTiles().at(typeIndex));
        }
        // Filled in by the wait below. The page and its list are looked up anew on each poll, so
        // the pointer kept is the one from the poll that succeeded. If several entries contain the
        // name, the last one is taken.
        QListWidgetItem *item = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            auto *p = wizardPage<CustomizeReportPage>();
            if (!p)
                return false;
            for (int i = 0; i < p->templateList()->count(); ++i)
                if (p->templateList()->item(i)->text().contains(templateName))
                    item = p->templateList()->item(i);
            return item != nullptr;
        }));
        auto *templates = wizardPage<CustomizeReportPage>();
        templates->templateList()->setCurrentItem(item);
        // The entry's text alone would match as soon as it is set current. The number of stepper
        // dots tells the flows apart: the tests expect 4 for the read-only template and 6 for the
        // custom one, which also passes through the instruction and preview pages.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *p = wizardPage<CustomizeReportPage>();
            // The choice has landed when the stepper shows the flow of its kind.
            return p && p->templateList()->currentItem() &&
                   p->templateList()->currentItem()->text().contains(templateName) &&
                   wizard()->stepperDots().size() == steps;
        }));
        shoot(u"road_wizard_templates"_s);
        click(wizardPage<CustomizeReportPage>()->nextButton());
    }

    // On the file page: opens `folder` (empty: stays at the root) and picks `names`.
    void pickFiles(const QString &folder, const QStringList &names)
    {
        // The folder may come up as a list or as tiles, and either one means that the browser has
        // its content.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *p = wizardPage<build_report::SelectFilesPage>();
            return p && (p->browser()->showsList() || p->browser()->showsTiles());
        }));
        // These pointers are used to the end of the function, so opening a folder has to keep the
        // same page and file list.
        auto *p = wizardPage<build_report::SelectFilesPage>();
        auto *files = p->browser()->fileListView();
        // Clicks the row whose name matches exactly. An unknown name clicks nothing, and the wait
        // after the call then runs out.
        const auto clickName = [&](const QString &name) {
            for (int row = 0; row < files->model()->rowCount(); ++row)
                if (files->model()->at(row).name() == name)
                    QTest::mouseClick(files->listView()->viewport(), Qt::LeftButton, {},
                                      files->listView()->visualRect(files->model()->index(row)).center());
        };
        if (!folder.isEmpty()) {
            // Folders shown as tiles are recognised by their tooltip; in the list they are rows
            // like the files.
            if (p->browser()->showsTiles()) {
                for (auto *tile : p->browser()->foldersView()->tiles())
                    if (tile->toolTip() == folder)
                        QTest::mouseClick(tile, Qt::LeftButton);
            } else {
                clickName(folder);
            }
            // Checks the folder's name along with the finished load, so the content of the
            // previous folder isn't taken for the new one.
            ASSERT_TRUE(test::waitUntil([&] {
                const auto *d = std::get_if<directory::DirectoryLoadedState>(&wizard()->directory()->state());
                return d && !d->loading && d->currentFolder && d->currentFolder->name() == folder;
            }));
        }
        for (const auto &name : names) {
            // The count is read again before each click and must grow by exactly one, for two
            // files 0 to 1 and then 1 to 2. The next click thus waits until the last one has taken
            // effect, and a click that removed a file from the selection would show up as a
            // failure.
            const auto before = std::get<directory::DirectoryLoadedState>(wizard()->directory()->state())
                                    .selectedFileIds.size();
            clickName(name);
            ASSERT_TRUE(test::waitUntil([&] {
                const auto *d = std::get_if<directory::DirectoryLoadedState>(&wizard()->directory()->state());
                return d && d->selectedFileIds.size() == before + 1;
            })) << name.toStdString();
        }
    }
};

TEST_F(ReportsRoadTest, BuildsFromAReadOnlyTemplateAndSeesItQueuedThenReady)
{
    openReportsTab(u"case-carter"_s, 1);
    // One load for the one entry to the tab; this is the number the check after the resizes is
    // compared with.
    EXPECT_EQ(listLoads(u"case-carter"_s), 1);
    shoot(u"road_reports_tab"_s);
    // Repaints and resizes never reload the list: it is asked for on entry to the route only.
    window->resize(800, 700);
    window->resize(1280, 800);
    reportsPage()->repaint();
    test::processEventsFor(std::chrono::milliseconds(100)); // asserts that nothing happens
    EXPECT_EQ(listLoads(u"case-carter"_s), 1);

    chooseTemplate(u"Medical Chronology"_s);
    pickFiles(u"Medical Records"_s, {u"ER Visit 2021-04-02.pdf"_s, u"MRI Lumbar Spine.pdf"_s});
    auto *files = wizardPage<build_report::SelectFilesPage>();
    EXPECT_EQ(files->selectButton()->text(), u"Select 2 file(s)"_s);
    shoot(u"road_wizard_files"_s);
    click(files->selectButton());
    ASSERT_TRUE(test::waitUntil([&] { return wizardPage<ReviewPage>() != nullptr; }));
    shoot(u"road_wizard_review"_s);
    click(wizardPage<ReviewPage>()->buildButton());

    // A build that is accepted closes the wizard and brings the list from one report to two
    // without leaving the tab.
    ASSERT_TRUE(
        test::waitUntil([&] { return wizard() == nullptr && list()->model()->allReports().size() == 2; }));
    // The new report is the last in the model. The list keeps the state it was loaded with, so it
    // still reads "queue" here although the service finishes the build shortly afterwards.
    const auto created = list()->model()->allReports().last();
    EXPECT_EQ(created.status, u"queue"_s);
    EXPECT_TRUE(created.name.startsWith(u"John Carter - Medical Chronology - "_s));
    EXPECT_EQ(reportStatusText(created.status), u"In Progress"_s);

    // The list is never polled: coming back to the tab shows it ready.
    ASSERT_TRUE(test::waitUntil(
        [&] { return service.store().data().reports.last().readyAt <= QDateTime::currentDateTimeUtc(); }));
    // Leaving for Documents and coming back enters the route again, and that reloads the list.
    auto *tabs = qobject_cast<CaseDetailShell *>(window->routerView()->caseShell())->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CaseDetailShell::documentsTab).center());
    // Without this wait the second click could come before the first change of route was done.
    ASSERT_TRUE(test::waitUntil([&] { return location().endsWith(u"/documents"_s); }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CaseDetailShell::reportsTab).center());
    ASSERT_TRUE(test::waitUntil([&] {
        return reportsPage() && list()->model()->allReports().size() == 2 &&
               list()->model()->allReports().last().status == u"ready"_s;
    }));
    shoot(u"road_reports_tab_ready"_s);
}

TEST_F(ReportsRoadTest, AUserWithoutCreditsReadsNotEnoughCredits) { buildWithoutCredits(false); }

// The session's token expired meanwhile: the build is refused with a 401, the token is refreshed, and the
// retry's refusal for credits is what the user reads.
TEST_F(ReportsRoadTest, AUserWithoutCreditsReadsNotEnoughCreditsAlsoAfterATokenRefresh)
{
    // Runs the same steps as the test above; only the journal shows the difference, since the user
    // reads the same notice.
    buildWithoutCredits(true);
    const auto builds = service.journal().matching(u"users/{uid}/case/case-kim/report"_s, "POST");
    // Fatal, because both entries are read by index below.
    ASSERT_EQ(builds.size(), 2) << "refused for the token, then retried";
    EXPECT_NE(builds[0].header("Authorization"), builds[1].header("Authorization")) << "a fresh token";
}

// Goes through the whole wizard on a case without reports, with the template the page has
// preselected, and expects the refusal at the very last step. With `tokenExpires` the tokens
// become invalid just before that step.
void ReportsRoadTest::buildWithoutCredits(bool tokenExpires)
{
    openReportsTab(u"case-kim"_s, 0);
    shoot(u"road_reports_tab_empty"_s);
    // The empty list offers its own button for the first report.
    click(list()->buildNewReportButton());
    ASSERT_TRUE(test::waitUntil([&] {
        return wizardPage<BuildReportHomePage>() &&
               wizardPage<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    click(wizardPage<BuildReportHomePage>()->buildButton());
    ASSERT_TRUE(test::waitUntil([&] { return wizardPage<CustomizeReportPage>() != nullptr; }));
    click(wizardPage<CustomizeReportPage>()->nextButton());
    pickFiles(u"My Folder"_s, {u"Intake.pdf"_s});
    click(wizardPage<build_report::SelectFilesPage>()->selectButton());
    ASSERT_TRUE(test::waitUntil([&] { return wizardPage<ReviewPage>() != nullptr; }));
    // Expired only now, after the files were picked, so that the build request itself is the one
    // to meet the 401. Any earlier, another request would have triggered the refresh.
    if (tokenExpires)
        service.identity().expireAllTokens();
    click(wizardPage<ReviewPage>()->buildButton());
    // Waits for the notice and not for a request, so it holds for the direct refusal as well as
    // for the one after the retry.
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Not Enough Credits"_s);
    EXPECT_EQ(dialog<NoticeDialog>()->message(), u"Please upgrade your subscription plan to get more."_s);
    shoot(u"road_not_enough_credits"_s);
    EXPECT_TRUE(list()->model()->allReports().isEmpty()) << "nothing was created";
}

TEST_F(ReportsRoadTest, BuildsThroughACustomTemplatesPreviewThenRebuildsWithOneMoreFile)
{
    openReportsTab(u"case-carter"_s, 1);
    // Personal injury is the third type tile; the user's own template is offered there.
    chooseTemplate(u"Spine Injury Outline"_s, 2, 6);
    // The custom template leads to the instruction page, where the read-only one goes on to the
    // files directly.
    ASSERT_TRUE(test::waitUntil([&] { return wizardPage<CustomInstructionPage>() != nullptr; }));
    auto *instructions = wizardPage<CustomInstructionPage>();
    instructions->field()->setPlainText(u"Spine and hips only."_s);
    shoot(u"road_wizard_instructions"_s);
    click(instructions->previewButton());
    ASSERT_TRUE(test::waitUntil([&] { return wizardPage<build_report::PreviewPage>() != nullptr; }));
    shoot(u"road_wizard_preview_loading"_s);
    // The generation takes two status reads, 5 s apart.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // Next becomes enabled when the preview is there. The two status reads pass in real
            // time, so this wait gets a limit of 15 s of its own.
            auto *p = wizardPage<build_report::PreviewPage>();
            return p && p->nextButton()->isEnabled();
        },
        std::chrono::seconds(15)));
    shoot(u"road_wizard_preview_ready"_s);
    click(wizardPage<build_report::PreviewPage>()->nextButton());
    // An empty folder name keeps the browser at the root, where this file lies.
    pickFiles(u""_s, {u"Intake Notes.pdf"_s});
    click(wizardPage<build_report::SelectFilesPage>()->selectButton());
    ASSERT_TRUE(test::waitUntil([&] { return wizardPage<ReviewPage>() != nullptr; }));
    EXPECT_EQ(wizardPage<ReviewPage>()->instructionLabel(), u"Your Custom Instructions:"_s);
    shoot(u"road_wizard_review_custom"_s);
    click(wizardPage<ReviewPage>()->buildButton());
    ASSERT_TRUE(
        test::waitUntil([&] { return wizard() == nullptr && list()->model()->allReports().size() == 2; }));
    const auto created = list()->model()->allReports().last();
    EXPECT_TRUE(created.name.startsWith(u"John Carter - Personal Injury Spine Injury Outline - "_s))
        << created.name.toStdString();

    // Rebuild it once it is ready, with one more file.
    ASSERT_TRUE(test::waitUntil(
        [&] { return service.store().data().reports.last().readyAt <= QDateTime::currentDateTimeUtc(); }));
    // The same round trip through Documents as in the first test; the Rebuild click below is made
    // on the reloaded list, where the report is "ready".
    auto *tabs = qobject_cast<CaseDetailShell *>(window->routerView()->caseShell())->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CaseDetailShell::documentsTab).center());
    ASSERT_TRUE(test::waitUntil([&] { return location().endsWith(u"/documents"_s); }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CaseDetailShell::reportsTab).center());
    ASSERT_TRUE(test::waitUntil([&] {
        return reportsPage() && list()->model()->allReports().size() == 2 &&
               list()->model()->allReports().last().status == u"ready"_s;
    }));
    // The second of the two reports, which is the one just built and the same as `created`.
    const int row = 1;
    const QRect rect = list()->listView()->visualRect(list()->model()->index(row));
    // The delegate tells where the row's Rebuild area lies, and the click goes to the viewport
    // there.
    for (const auto &[slot, at] : list()->delegate()->placedSlots(rect, list()->model()->reportAt(row)))
        if (slot.kind == ReportActionSlot::Kind::rebuild)
            QTest::mouseClick(list()->listView()->viewport(), Qt::LeftButton, {}, at.center());
    RebuildReportDialog *rebuild = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        rebuild = dialog<RebuildReportDialog>();
        // Null as long as the dialog isn't open, so the condition below can be polled from the
        // start. One selected file means that the report's own file has been loaded into the form;
        // editing before that would start from an incomplete selection.
        const auto *d =
            rebuild ? std::get_if<directory::DirectoryLoadedState>(&rebuild->directory()->state()) : nullptr;
        return d && !d->selectedFilesloading && d->selectedFiles.size() == 1;
    }));
    shoot(u"road_rebuild_form"_s);
    click(rebuild->form()->editButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SelectFilesWindow>() != nullptr; }));
    // The file window opens from the rebuild form and changes the selection of that dialog's
    // directory, which is why the wait below reads rebuild->directory().
    auto *edit = dialog<SelectFilesWindow>();
    ASSERT_TRUE(test::waitUntil([&] { return edit->explorer()->showsList(); }));
    auto *files = edit->explorer()->fileListView();
    for (int r = 0; r < files->model()->rowCount(); ++r)
        if (files->model()->at(r).name() == u"insurance card.tif"_s)
            QTest::mouseClick(files->listView()->viewport(), Qt::LeftButton, {},
                              files->listView()->visualRect(files->model()->index(r)).center());
    // Two files: the one the report was built from and the one just clicked.
    ASSERT_TRUE(test::waitUntil([&] {
        return std::get<directory::DirectoryLoadedState>(rebuild->directory()->state())
                   .selectedFiles.size() == 2;
    }));
    shoot(u"road_rebuild_edit"_s);
    click(edit->doneButton());
    // The form is looked for again after Done, and `rebuild` is used on, so the dialog has to stay
    // alive beneath the file window.
    ASSERT_TRUE(test::waitUntil([&] { return dialog<RebuildReportDialog>() != nullptr; }));
    click(rebuild->form()->rebuildButton());
    ASSERT_TRUE(test::waitUntil(
        [&] { return dialog<NoticeDialog>() && dialog<NoticeDialog>()->title() == u"Rebuild Requested"_s; }));
    // The last request on this path is the rebuild, sent after the first build of the same report.
    const auto body = QJsonDocument::fromJson(
                          service.journal().matching(u"users/{uid}/case/case-carter/report"_s).last().body)
                          .object();
    // The id of the existing report goes with the request, which makes it a rebuild and not
    // another new report.
    EXPECT_EQ(body.value(u"report_id"_s).toString(), created.id);
    QStringList sent;
    for (const auto &id : body.value(u"file_ids"_s).toArray())
        sent << id.toString();
    // The order counts here: the file already selected comes first, then the added one.
    EXPECT_EQ(sent, (QStringList{u"file-intake"_s, u"file-carter-card"_s}));
    // The stored report itself moved on to version 2, and it is still the last one in the store.
    EXPECT_EQ(service.store().data().reports.last().version, 2);
    shoot(u"road_rebuild_requested"_s);
}

} // namespace
} // namespace vesparo
