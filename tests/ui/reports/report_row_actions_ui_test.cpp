/*
 * Clicks the action slots painted in a report's row and follows each one to its dialog, its
 * request or its navigation. A test changes the stored report, signs in and opens the reports tab,
 * in that order, because the list shows the record as it was when loaded; a later change needs a
 * new LoadReportsEvent. Dialogs are routes of the window's host, so the helpers look there for the
 * one on show. What was really sent is read from the requests the service has received.
 */
#include "reports_ui_fixture.h"

#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/reports/build_report/source_file_list.h"
#include "presentation/home/content_area/reports/build_report/source_files_browser.h"
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_dialog.h"
#include "presentation/home/content_area/reports/rebuild_report/selected_files_section.h"
#include "presentation/home/content_area/reports/report_list/report_list_delegate.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "utils/url_launcher.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace reports;
using test::waitUntil;
using Kind = ReportActionSlot::Kind;

// The request paths further down spell this case id out, so they have to change together with it.
const QString kCarter = u"case-carter"_s;
const QString kChronology = u"report-carter-chronology"_s;

// Editing the files puts a second route above the rebuild dialog. That is why top and form look at
// the last route, while selection looks at the first.
class ReportRowActionsTest : public test::ReportsUiFixture {
protected:
    // Gives a reference into the service's store, so a change is what the service answers with
    // from the next request on. A missing record throws and ends the test there.
    local::ReportRecord &chronology()
    {
        for (auto &r : service.store().data().reports)
            if (r.id == kChronology)
                return r;
        throw std::logic_error("no chronology");
    }
    // Presses a slot of the first row.
    void press(Kind kind, int row = 0)
    {
        // The slots are not widgets. Their places come from the delegate, for the same row
        // rectangle the view uses, so the click follows the layout. Rectangles are in viewport
        // coordinates, which is why the viewport gets the click.
        auto *list = screen->listView();
        const QRect rect = list->listView()->visualRect(list->model()->index(row));
        for (const auto &[slot, at] : list->delegate()->placedSlots(rect, list->model()->reportAt(row))) {
            if (slot.kind == kind) {
                QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, at.center());
                return;
            }
        }
        // Records a failure but does not stop the test; a missing slot also shows up in the waits
        // that follow.
        ADD_FAILURE() << "no such slot";
    }
    // Null both with no route and with other content on top, so it can serve as a wait condition
    // for a dialog coming or going.
    template <typename T> T *top() const
    {
        const auto routes = window->host->routes();
        return routes.isEmpty() ? nullptr : qobject_cast<T *>(routes.last()->content());
    }
    // Also null while another window covers the rebuild dialog, and as long as the dialog has made
    // no form.
    RebuildReportWindow *form() const
    {
        auto *dialog = top<RebuildReportDialog>();
        return dialog ? dialog->form() : nullptr;
    }
    const directory::DirectoryLoadedState *selection() const
    {
        // Finds the dialog even under the file window, so the selection can be watched while it is
        // being edited. The result is null until the directory is loaded, and again if loading
        // fails.
        auto *dialog = window->host->routes().isEmpty()
                           ? nullptr
                           : qobject_cast<RebuildReportDialog *>(window->host->routes().first()->content());
        return dialog ? std::get_if<directory::DirectoryLoadedState>(&dialog->directory()->state()) : nullptr;
    }
    qsizetype builds() const { return received(u"users/{uid}/case/case-carter/report"_s).size(); }
};

TEST_F(ReportRowActionsTest, RebuildsWithTheReportsFilesFirstAndOneMore)
{
    signInAs(local::demoAccount());
    // The list reads the instruction as stored, blanks included.
    chronology().instruction = u"  Focus on the spine  "_s;
    openReportsTab(kCarter);
    press(Kind::rebuild);
    ASSERT_TRUE(waitUntil([&] { return form() != nullptr; }));
    EXPECT_EQ(form()->title()->text(), u"Rebuild Report (1/3)"_s);
    // The form appears before its files do, so the wait is for the end of loading and for both
    // files.
    ASSERT_TRUE(waitUntil([&] {
        return selection() && !selection()->selectedFilesloading && selection()->selectedFiles.size() == 2;
    }));
    // The ids are copied now because the selection changes below. Their order matters: the lists
    // are compared element by element at the end.
    QList<QString> expected;
    for (const auto &file : selection()->selectedFiles)
        expected << file.id;
    shoot(u"rebuild_form"_s);

    // Edit: pick one more file at the case's root.
    QTest::mouseClick(form()->editButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return top<SelectFilesWindow>() != nullptr; }));
    auto *edit = top<SelectFilesWindow>();
    ASSERT_TRUE(waitUntil([&] { return edit->explorer()->showsList(); })) << "the explorer always lists";
    auto *files = edit->explorer()->fileListView();
    // Stays invalid if no row has the name, and the assertion then stops the test before it clicks
    // at a meaningless point.
    QRect intake;
    for (int row = 0; row < files->model()->rowCount(); ++row)
        if (files->model()->at(row).name() == u"Intake Notes.pdf"_s)
            intake = files->listView()->visualRect(files->model()->index(row));
    ASSERT_TRUE(intake.isValid());
    QTest::mouseClick(files->listView()->viewport(), Qt::LeftButton, {}, intake.center());
    // The selection changes with the click itself, before "Done" is pressed.
    ASSERT_TRUE(waitUntil([&] { return selection()->selectedFiles.size() == 3; }));
    // The added file goes behind the report's own files.
    expected << u"file-intake"_s;
    shoot(u"rebuild_edit_files"_s);
    window->window->resize(800, 700);
    shoot(u"rebuild_edit_files_800"_s);
    window->window->resize(1280, 800);
    QTest::mouseClick(edit->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return top<SelectFilesWindow>() == nullptr; }));
    EXPECT_EQ(builds(), 0) << "Done sends nothing";

    // form() is usable again here, since the wait above saw the file window leave the top.
    QTest::mouseClick(form()->rebuildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return builds() == 1; }));
    const auto body = bodyOf(received(u"users/{uid}/case/case-carter/report"_s).last());
    QList<QString> sent;
    for (const auto &id : body.value(u"file_ids"_s).toArray())
        sent << id.toString();
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(body.value(u"report_id"_s).toString(), kChronology);
    EXPECT_EQ(body.value(u"instruction"_s).toString(), u"Focus on the spine"_s) << "sent trimmed";
    EXPECT_EQ(body.value(u"report_name"_s).toString(), screen->listView()->model()->reportAt(0).name);
    ASSERT_TRUE(waitUntil([&] { return notice() && notice()->title() == u"Rebuild Requested"_s; }));
    // Read from the store, so the service has really taken the rebuild and not just received it.
    EXPECT_EQ(chronology().version, 2);
}

TEST_F(ReportRowActionsTest, RebuildIsInertWithoutSelectionWhileLoadingAndOnError)
{
    // Set before the tab is opened, so the loaded report names a file the case does not have.
    chronology().fileIds = {u"file-gone"_s};
    signInAs(local::demoAccount());
    openReportsTab(kCarter);

    // The report's files are gone: nothing is selected and "Rebuild" does nothing.
    press(Kind::rebuild);
    ASSERT_TRUE(waitUntil([&] { return form() && form()->selectedFiles()->showsNothingSelected(); }));
    // Not checked on the spot: the count at the end of the test covers the three presses of this
    // button together.
    QTest::mouseClick(form()->rebuildButton(), Qt::LeftButton);
    QTest::mouseClick(form()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->host->routes().isEmpty(); }));

    // While the report's files are on their way.
    service.injectFault({.path = u"users/{uid}/case/{caseId}/files/{ids}"_s, .count = 1, .delayMs = 1500});
    press(Kind::rebuild);
    ASSERT_TRUE(waitUntil([&] { return selection() && selection()->selectedFilesloading; }));
    EXPECT_TRUE(form()->selectedFiles()->showsLoading());
    QTest::mouseClick(form()->rebuildButton(), Qt::LeftButton);
    QTest::mouseClick(form()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->host->routes().isEmpty(); }));

    // A failed folder load (of a report that names no file: nothing follows the failure).
    chronology().fileIds.clear();
    // The list is already loaded, so the changed record must be fetched again. The wait below also
    // looks at the row itself, because an idle bloc alone would not prove that the new data is
    // shown.
    reports->add(LoadReportsEvent{kCarter});
    ASSERT_TRUE(waitUntil(
        [&] { return reports->isIdle() && screen->listView()->model()->reportAt(0).fileIds.isEmpty(); }));
    service.injectFault({.path = u"users/{uid}/case_folders_and_files"_s, .count = 2, .status = 500});
    press(Kind::rebuild);
    // Asks the dialog's directory directly, as selection() gives null for an error state.
    ASSERT_TRUE(waitUntil([&] {
        auto *dialog = top<RebuildReportDialog>();
        return dialog && std::holds_alternative<directory::DirectoryErrorState>(dialog->directory()->state());
    }));
    // After a failed load the section still has its loading look.
    EXPECT_TRUE(form()->selectedFiles()->showsLoading());
    QTest::mouseClick(form()->rebuildButton(), Qt::LeftButton);
    // Gives a request from any of the three presses time to arrive before the count is taken.
    settle(); // asserts that nothing happens
    EXPECT_EQ(builds(), 0);
}

TEST_F(ReportRowActionsTest, WithoutASelectedCaseTheDialogClosesItself)
{
    signInAs(local::demoAccount());
    // Loads the cases without opening one, which leaves the list loaded and no case selected.
    caseList->add(case_list::LoadCaseListEvent{});
    ASSERT_TRUE(
        waitUntil([&] { return std::holds_alternative<case_list::CaseListLoadedState>(caseList->state()); }));
    ReportEntity report;
    report.id = kChronology;
    report.fileIds = u"file-mri"_s;
    bool submitted = false;
    int made = 0;
    // The dialog stands alone, outside the window's host, so its wish to close shows only as a
    // signal.
    RebuildReportDialog dialog(report, [&](QString, QList<QString>) { submitted = true; },
                               {caseList, [&] {
                                    // Counts how often the dialog asks for a directory. The count
                                    // stays 0 below, so the null pointer is never handed out.
                                    ++made;
                                    return std::shared_ptr<DirectoryBloc>();
                                }});
    // Attached after construction, so the test passes only if the dialog asks to close later, from
    // the event loop.
    QSignalSpy closed(&dialog, &RebuildReportDialog::closeRequested);
    EXPECT_TRUE(waitUntil([&] { return closed.size() == 1; })) << "a loaded list without a selected case";
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(dialog.form());
    EXPECT_FALSE(submitted);
}

TEST_F(ReportRowActionsTest, AtTheLimitTheNoticeOffersTheSupportDesk)
{
    // With version 4 the same slot leads to the limit notice instead of the rebuild dialog, and
    // the title reads 4/4.
    chronology().version = 4;
    QList<QUrl> opened;
    // Takes the place of the real opener: the address is recorded, nothing is launched, and the
    // caller is told it worked.
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    signInAs(local::demoAccount());
    openReportsTab(kCarter);
    press(Kind::rebuild);
    ASSERT_TRUE(waitUntil([&] { return top<RebuildReportLimitWindow>() != nullptr; }));
    EXPECT_EQ(top<RebuildReportLimitWindow>()->title()->text(), u"Rebuild Limit Reached (4/4)"_s);
    shoot(u"rebuild_limit"_s);
    QTest::mouseClick(top<RebuildReportLimitWindow>()->messageButton(), Qt::LeftButton);
    // Comparing whole lists also checks that the link was opened just once.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"mailto:support@vesparo.test"_s)});
    EXPECT_TRUE(waitUntil([&] { return window->host->routes().isEmpty(); }));
    setExternalUrlOpener({});
}

TEST_F(ReportRowActionsTest, DeleteAsksFirstAndNoSendsNothing)
{
    signInAs(local::demoAccount());
    openReportsTab(kCarter);
    // The method is checked because the path alone does not tell a deletion from another request
    // for the same report.
    const auto deletes = [&] {
        qsizetype n = 0;
        for (const auto &r : received(u"users/{uid}/case/case-carter/report/{id}"_s))
            n += r.method == "DELETE" ? 1 : 0;
        return n;
    };
    press(Kind::remove);
    ASSERT_TRUE(waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    EXPECT_EQ(top<WarningDialog>()->message(), u"Are you sure you want to delete this report?"_s);
    shoot(u"report_delete_confirm"_s);
    QTest::mouseClick(top<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->host->routes().isEmpty(); }));
    // A request sent by "No" would need a moment to arrive, so the count is taken after things
    // have settled.
    settle(); // asserts that nothing happens
    EXPECT_EQ(deletes(), 0);

    press(Kind::remove);
    ASSERT_TRUE(waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    QTest::mouseClick(top<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return deletes() == 1; }));
    // This is the case's one report, so the list is empty once the deletion has gone through.
    EXPECT_TRUE(waitUntil([&] { return screen->listView()->model()->allReports().isEmpty(); }));
}

TEST_F(ReportRowActionsTest, OpenButtonAndRowTapGoToTheReportGreyOnesDoNothing)
{
    signInAs(local::demoAccount());
    openReportsTab(kCarter);
    shoot(u"reports_tab_actions"_s);
    press(Kind::open);
    // Checked straight after the click, without a wait. Exactly one entry means the button's click
    // was not also taken as a tap on the row. The assertion guards first() below.
    ASSERT_EQ(navigated.size(), 1);
    EXPECT_EQ(navigated.first(), u"/home/cases/case-carter/reports/report-carter-chronology"_s);

    // Read access: look-alikes that neither act nor open the row.
    screen->listView()->setAccess(AccessType::read);
    // press still finds both slots under read access; it would record a failure if they were not
    // placed.
    press(Kind::rebuild);
    press(Kind::remove);
    settle(); // asserts that nothing happens
    EXPECT_TRUE(window->host->routes().isEmpty());
    // Still the one entry from before, so a click on a grey slot does not fall through to the row.
    EXPECT_EQ(navigated.size(), 1);
}

} // namespace
} // namespace vesparo
