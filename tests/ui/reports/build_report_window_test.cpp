/*
 * Walks the report wizard from the list's build button to a submitted report, with real blocs
 * talking to a local service that records requests and can be told to fail. The fixture installs a
 * factory for the wizard before the tab opens; the pages then send events to the reports and
 * directory blocs, and the wizard changes step with their state. Nearly everything arrives through
 * the event loop, so tests wait for a state before they click or compare. Three tests at the end
 * of the middle section and after it build a single page by hand, without the service.
 */
#include "reports_ui_fixture.h"

#include "bloc/directory/directory_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "core/app_config.h"
#include "data/repositories/documents_repository.h"
#include "data/repositories/user_event_repository.h"
#include "domain/entities/report/report_templates_map.h"
#include "presentation/components/hover_to_enlarged_img.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/build_report_window.h"
#include "presentation/home/content_area/reports/build_report/report_template_item.h"
#include "presentation/home/content_area/reports/build_report/report_type_item.h"
#include "presentation/home/content_area/reports/build_report/report_type_row.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"
#include "utils/url_launcher.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace reports;
using test::waitUntil;

// Adds the wizard to the shared reports fixture: opening it as a user would, reading its current
// page by type and listing the usage events it caused.
class BuildReportWindowTest : public test::ReportsUiFixture {
protected:
    // The order counts: sign in first, then create the event bloc on that session, then set the
    // window factory, and only then open the tab whose button calls it. When it returns without a
    // failure, the wizard exists, but its templates may still be loading.
    void openWizardOn(const QString &caseId)
    {
        signInAs(local::demoAccount());
        userEvents =
            UserEventBloc::create<UserEventBloc>(auth, std::make_shared<UserEventRepository>(api, provider));
        // The factory is stored in the fixture and outlives this call, so it copies the case id
        // instead of referring to the parameter.
        buildWindow = [this, caseId]() -> QWidget * {
            BuildReportWindow::Services services;
            services.reports = reports;
            services.caseList = caseList;
            services.clock = clock;
            services.userEvents = userEvents;
            // The recorded usage events carry this address as their path, which the first test
            // checks on each of them.
            services.currentUrl = u"/home/cases/"_s + caseId + u"/reports"_s;
            // Handed over as a factory, so the wizard decides when its directory bloc is created;
            // tests reach the result through directory().
            services.makeDirectory = [this] {
                return DirectoryBloc::create<DirectoryBloc>(
                    std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl()));
            };
            wizard = new BuildReportWindow(services);
            return wizard;
        };
        openReportsTab(caseId);
        auto *list = screen->listView();
        // A case without reports has its build button in the empty list and a case with reports
        // has another one, so the right button depends on what was loaded.
        QTest::mouseClick(list->model()->allReports().isEmpty() ? list->buildNewReportButton()
                                                                : list->buildButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(wizard);
    }
    // Gives null when the current page is of another type, so it serves both as the test for "are
    // we there yet" and as the access to the page. The wizard itself must still exist.
    template <typename Page> Page *page() const { return qobject_cast<Page *>(wizard->currentPage()); }
    // The names of the usage events the service has received, in order.
    QStringList usage()
    {
        QStringList names;
        for (const auto &e : service.store().data().usageEvents)
            names << e.event;
        return names;
    }
    // The opener may refer to variables of the finished test, so it is cleared before the base
    // fixture takes the rest down.
    void TearDown() override
    {
        setExternalUrlOpener({});
        ReportsUiFixture::TearDown();
    }

    // Owns nothing and turns null when the wizard is deleted, which is how the tests see that it
    // has closed.
    QPointer<BuildReportWindow> wizard;
};

TEST_F(BuildReportWindowTest, ThePictureOpensTheVideoAndAt1280AllTypesFitUncut)
{
    QList<QUrl> opened;
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    openWizardOn(u"case-carter"_s);
    // The button is enabled only once the templates are there, so this waits for loading and not
    // just for the page. The page is asked for first because the cast gives null until it is
    // shown.
    ASSERT_TRUE(waitUntil([&] {
        return page<BuildReportHomePage>() && page<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    auto *picture = page<BuildReportHomePage>()->picture();
    ASSERT_TRUE(picture);
    // The picture reserves its enlarged height from the start, rounded up to a whole pixel, so
    // growing under the pointer needs no new layout.
    EXPECT_EQ(picture->sizeHint().height(), qCeil(200 * HoverToEnlargedImg::kHoverScale));
    EXPECT_FALSE(QPixmap(BuildReportHomePage::kPicturePath).isNull()) << "the picture is in the resources";
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(AppConfig::instance().buildReportVideoUrl()));
    EXPECT_TRUE(opened[0].scheme() == u"https"_s);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(u"t"_s), u"58s"_s);
    // Usage events are posted to the service and arrive later than the click, so they are waited
    // for.
    ASSERT_TRUE(waitUntil([&] {
        return usage().contains(u"vs_user_build-report-window-home-video_clicked"_s) &&
               usage().contains(u"vs_user_build-report-window-home_viewed"_s);
    }));

    QTest::mouseClick(page<BuildReportHomePage>()->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CustomizeReportPage>() != nullptr; }));
    auto *templates = page<CustomizeReportPage>();
    ASSERT_EQ(templates->typeTiles().size(), 7);
    // Lets the layout settle; before that the scroll range and the tile positions may still be
    // those of an unfinished page.
    QCoreApplication::processEvents();
    EXPECT_EQ(templates->tileScroll()->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
    const QRect room = templates->tileScroll()->viewport()->rect();
    for (auto *tile : templates->typeTiles()) {
        // The tile's corner is mapped into the viewport, so both rectangles use the same
        // coordinates and contains() demands that the whole tile is in view.
        const QRect box(tile->mapTo(templates->tileScroll()->viewport(), QPoint(0, 0)), tile->size());
        EXPECT_TRUE(room.contains(box)) << tile->text().toStdString();
        const QStringList shown = tile->displayedLines();
        EXPECT_LE(shown.size(), 2);
        // Joining the painted lines with spaces must give back the full text; a shortened line or
        // a word broken in two would make them differ.
        EXPECT_EQ(shown.join(u' '), tile->text()) << "cut: " << shown.join(u'|').toStdString();
    }
    bool titled = false;
    // The hint is made of several widgets, so its labels are searched for the title instead of
    // relying on their order.
    for (auto *label : templates->creditsHint()->findChildren<QLabel *>())
        titled = titled || label->text() == u"How credits work?"_s;
    EXPECT_TRUE(titled);
    // Narrower than 600 px of row, each tile is 125 wide and the row scrolls.
    window->window->resize(470, 800);
    // The tiles take their new width when the resize has gone through the event loop, so the width
    // is waited for and the scroll range read afterwards.
    ASSERT_TRUE(
        waitUntil([&] { return templates->typeTiles().first()->width() == ReportTypeItem::kNarrowWidth; }));
    // Seven tiles of 125 need at least 875 pixels, far more than a window 470 wide can show.
    EXPECT_GT(templates->tileScroll()->horizontalScrollBar()->maximum(), 0);
    window->window->resize(1280, 800);

    // From here the steps are moved by their three controls: next to step 2, the arrow back to 1,
    // a dot straight to 0.
    QTest::mouseClick(templates->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 2; }));
    QTest::mouseClick(wizard->backArrow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 1; }));
    QTest::mouseClick(wizard->stepperDots().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 0; }));
    // Every move records its step, backward moves and stepper jumps included (posts may land in any order).
    QStringList expected{u"vs_user_report-list-build-report-button_clicked"_s,
                         u"vs_user_build-report-window-home_viewed"_s,
                         u"vs_user_build-report-window-home-video_clicked"_s,
                         u"vs_user_build-report-window-select-templates_viewed"_s,
                         u"vs_user_build-report-window-selecte-files_viewed"_s,
                         u"vs_user_build-report-window-select-templates_viewed"_s,
                         u"vs_user_build-report-window-home_viewed"_s};
    // Sorting both lists removes the order but keeps repeats: the home and the template step each
    // have to appear twice, which a set would hide.
    expected.sort();
    // Waits for at least the expected number, so a surplus event that has arrived shows up as a
    // difference below and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return usage().size() >= expected.size(); }));
    QStringList got = usage();
    got.sort();
    EXPECT_EQ(got, expected);
    for (const auto &e : service.store().data().usageEvents)
        EXPECT_EQ(e.path, u"/home/cases/case-carter/reports"_s);
}

// The back arrow stands flush with the corner of the wizard's header: Tab to it shows the whole ring.
TEST_F(BuildReportWindowTest, TheBackArrowReachedByTabShowsItsWholeRing)
{
    openWizardOn(u"case-carter"_s);
    ASSERT_TRUE(waitUntil([&] {
        return page<BuildReportHomePage>() && page<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    QTest::mouseClick(page<BuildReportHomePage>()->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CustomizeReportPage>() != nullptr; }));
    QTest::mouseClick(page<CustomizeReportPage>()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 2 && wizard->backArrow()->isVisible(); }));
    QToolButton *back = wizard->backArrow();
    // Sends Tab to the window as the keyboard would, so the focus counts as reached by key. The
    // limit of 60 ends the loop if the arrow is not in the tab order.
    for (int i = 0; i < 60 && QApplication::focusWidget() != back; ++i)
        QTest::keyClick(window->window->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), back);
    // States the condition under test: at (0, 0) the left and top parts of the ring lie outside
    // the header and could be clipped by it.
    ASSERT_EQ(back->mapTo(back->parentWidget(), QPoint(0, 0)), QPoint(0, 0)) << "flush with its header";
    QCoreApplication::processEvents();
    // The whole window is grabbed because the ring is painted outside the button's own rectangle.
    const QImage shot = window->window->grab().toImage();
    const QColor ring = kMyLightTheme.color(kMyLightTheme.primary);
    const int w = back->width(), h = back->height();
    // One point per side, each the third pixel outside. For a width of 40 the button covers 0 to
    // 39, so -3 and 42 are equally far out.
    for (const QPoint side :
         {QPoint(-3, h / 2), QPoint(w + 2, h / 2), QPoint(w / 2, -3), QPoint(w / 2, h + 2)}) {
        // The logical position is used directly as an image position, which holds at a device
        // pixel ratio of 1.
        const QPoint at = back->mapTo(window->window.get(), side);
        EXPECT_EQ(QColor(shot.pixel(at)), ring) << side.x() << ',' << side.y();
    }
}

TEST_F(BuildReportWindowTest, BuildsAReportFromAReadOnlyTemplateAndTwoReadyFiles)
{
    // The report's name contains the time of building; a fixed clock makes it predictable, leading
    // zeros included.
    clock->set(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    // Keeps the build short, so the report can be seen as "queue" right after submission and as
    // "ready" within a normal wait.
    service.store().data().reportBuildMs = 300;
    openWizardOn(u"case-carter"_s);

    ASSERT_TRUE(waitUntil([&] {
        return page<BuildReportHomePage>() && page<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    // The first page has no step to go back to.
    EXPECT_FALSE(wizard->backArrow()->isVisible());
    // A read-only template needs four steps: home, templates, files and review.
    EXPECT_EQ(wizard->stepperDots().size(), 4);
    // On a window of at least 870 x 690 a page is 550 high, below the header.
    EXPECT_TRUE(waitUntil([&] { return wizard->currentPage()->height() == 550; }))
        << wizard->currentPage()->height();
    shoot(u"wizard_home"_s);
    QTest::mouseClick(page<BuildReportHomePage>()->buildButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return page<CustomizeReportPage>() != nullptr; }));
    auto *templates = page<CustomizeReportPage>();
    EXPECT_EQ(templates->typeTiles().size(), 7);
    // Two spaces stand between the name and the dash, so the text has to be matched exactly.
    EXPECT_TRUE(templates->templateList()->item(0)->text().contains(u"Medical Chronology  - 10 Credits"_s));
    shoot(u"wizard_templates"_s);
    // The narrow size is only for the picture; the original one is restored before the next click.
    window->window->resize(800, 700);
    shoot(u"wizard_templates_800"_s);
    window->window->resize(1280, 800);
    QTest::mouseClick(templates->nextButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 2; }));
    // A reference into the bloc's current state, used at once; after the next event has been
    // handled it may no longer be valid.
    const auto &state = std::get<ReportsLoadedState>(reports->state());
    EXPECT_EQ(state.selectedReportTemplateDataFor, u"tpl-medical"_s) << "the body arrived before the step";
    // Selects the files through the directory bloc, which leaves the file tree's own clicks out of
    // this test.
    wizard->directory()->add(directory::SelectByFileIdsEvent{{u"file-mri"_s, u"file-er-visit"_s}});
    ASSERT_TRUE(waitUntil([&] {
        // get_if gives null as long as the directory is not loaded, so the wait covers both
        // loading and selecting.
        const auto *d = std::get_if<directory::DirectoryLoadedState>(&wizard->directory()->state());
        return d && d->selectedFiles.size() == 2;
    }));
    // The order is read from the state and not assumed from the event, and it is saved now because
    // the directory is reached through the wizard, which closes on submission.
    QStringList selectedOrder;
    for (const auto &f :
         std::get<directory::DirectoryLoadedState>(wizard->directory()->state()).selectedFiles)
        selectedOrder << f.id;
    wizard->navigateToStep(3);

    ASSERT_TRUE(waitUntil([&] { return page<ReviewPage>() != nullptr; }));
    auto *review = page<ReviewPage>();
    EXPECT_EQ(review->countLine(),
              u"A total of 2 file(s) have been selected to build \"Medical Chronology\":"_s);
    EXPECT_EQ(review->instructionLabel(), u"Report Instruction:"_s);
    EXPECT_TRUE(review->buildButton()->isEnabled());
    shoot(u"wizard_review"_s);
    QTest::mouseClick(review->buildButton(), Qt::LeftButton);

    // The pointer is null only after the wizard is really deleted, not merely hidden.
    ASSERT_TRUE(waitUntil([&] { return wizard.isNull(); })) << "the window closes on submission";
    // The case starts with one report, so the new one is the second row, at index 1.
    ASSERT_TRUE(waitUntil([&] { return screen->listView()->model()->rowCount() == 2; }));
    const auto created = screen->listView()->model()->reportAt(1);
    EXPECT_EQ(created.name, u"John Carter - Medical Chronology - 2025-03-07 14:05:09"_s);
    EXPECT_EQ(created.status, u"queue"_s);
    // Several requests may have gone to this path; the last one so far is the submission.
    const auto body = bodyOf(received(u"users/{uid}/case/case-carter/report"_s).last());
    QStringList sent;
    for (const auto &id : body.value(u"file_ids"_s).toArray())
        sent << id.toString();
    EXPECT_EQ(sent, selectedOrder) << "in selection order";
    // Nobody typed an instruction in this run, so the text sent has to come with the template.
    EXPECT_FALSE(body.value(u"instruction"_s).toString().isEmpty());

    // Coming back later, the report is ready.
    EXPECT_TRUE(waitUntil([&] {
        // Each round asks for the list again and then looks at it, so the test does not depend on
        // the list noticing the finished build by itself.
        reports->add(LoadReportsEvent{u"case-carter"_s});
        // Without this inner wait the rows would be read while the reload is still running.
        if (!waitUntil([&] { return reports->isIdle(); })) // the reload has landed
            return false;
        return screen->listView()->model()->rowCount() == 2 &&
               screen->listView()->model()->reportAt(1).status == u"ready"_s;
    }));
    shoot(u"reports_tab_with_new_report"_s);

    // The tab recorded the button and the submission, the latter with the built template.
    ASSERT_TRUE(waitUntil([&] { return usage().contains(u"vs_user_report_created"_s); }));
    EXPECT_TRUE(usage().contains(u"vs_user_report-list-build-report-button_clicked"_s));
    // The checks inside run only for a matching event; the wait above has already made sure that
    // there is one.
    for (const auto &e : service.store().data().usageEvents) {
        if (e.event == u"vs_user_report_created"_s) {
            EXPECT_EQ(e.data.toObject().value(u"report_type"_s).toString(), u"medical"_s);
            EXPECT_EQ(e.data.toObject().value(u"report_name"_s).toString(), u"Medical Chronology"_s);
        }
    }
}

TEST_F(BuildReportWindowTest, CustomTemplatesTakeTheInstructionStepsAndTheTextIsKeptWithinTheirKind)
{
    openWizardOn(u"case-lopez"_s);
    ASSERT_TRUE(waitUntil([&] {
        return page<BuildReportHomePage>() && page<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    QTest::mouseClick(page<BuildReportHomePage>()->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CustomizeReportPage>() != nullptr; }));

    // A customisable template turns the stepper to six dots.
    auto custom = std::get<ReportsLoadedState>(reports->state()).selectedReportTemplate.value();
    // The copy keeps the fields of the selected template, and only the id and the read-only flag
    // differ.
    custom.id = u"tpl-custom-pi"_s;
    // This flag adds the two steps: instructions and preview come between the templates and the
    // files, so four dots become six.
    custom.readOnly = false;
    // The first value picks the template and the second the step. Here the step is left out, and
    // in the next event the template is.
    reports->add(UpdateLocalStatesEvent{custom, std::nullopt});
    // The step is sent only after the stepper has grown, because index 2 means the files with four
    // dots and the instructions with six.
    ASSERT_TRUE(waitUntil([&] { return wizard->stepperDots().size() == 6; }));
    reports->add(UpdateLocalStatesEvent{std::nullopt, 2});
    ASSERT_TRUE(waitUntil([&] { return page<CustomInstructionPage>() != nullptr; }));
    auto *instructions = page<CustomInstructionPage>();
    EXPECT_FALSE(instructions->previewButton()->isEnabled());
    // Blanks and line breaks alone count as empty, so there is nothing to preview.
    instructions->field()->setPlainText(u"  \n "_s);
    EXPECT_FALSE(instructions->previewButton()->isEnabled());
    // The surrounding blanks are there to be removed: the wizard keeps "Spine only", and the page
    // shows that text on return.
    instructions->field()->setPlainText(u"  Spine only \n"_s);
    EXPECT_TRUE(instructions->previewButton()->isEnabled());
    shoot(u"wizard_instructions"_s);
    QTest::mouseClick(instructions->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 3; }));
    EXPECT_EQ(wizard->instruction(), u"Spine only"_s);
    // Earlier dots jump back; the instruction page shows the confirmed text again.
    EXPECT_TRUE(waitUntil(
        [&] { return std::get<ReportsLoadedState>(reports->state()).customReportTemplate.has_value(); }));
    // The generated template has arrived by now, so the jump back does not meet a generation still
    // under way.
    QTest::mouseClick(wizard->stepperDots().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CustomInstructionPage>() != nullptr; }));
    EXPECT_EQ(page<CustomInstructionPage>()->field()->toPlainText(), u"Spine only"_s);

    // A failed generation goes back from the preview to the instructions, which keep the new text.
    local::Fault refusal;
    refusal.path = u"api/v1/report-template/*"_s;
    refusal.status = 500;
    // Injected after the first generation has succeeded and before the next click, so it meets the
    // second one.
    service.injectFault(refusal);
    page<CustomInstructionPage>()->field()->setPlainText(u"Spine and hip"_s);
    QTest::mouseClick(page<CustomInstructionPage>()->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 3; }));
    // The wizard moves to the preview first and returns when the request fails. Being idle is part
    // of the condition, so the step is read after the failure has been handled.
    ASSERT_TRUE(waitUntil([&] { return reports->isIdle() && wizard->currentIndex() == 2; }))
        << "back on the instruction page";
    ASSERT_TRUE(page<CustomInstructionPage>());
    EXPECT_EQ(page<CustomInstructionPage>()->field()->toPlainText(), u"Spine and hip"_s);
    EXPECT_FALSE(received(u"api/v1/report-template/*"_s).isEmpty());
}

TEST_F(BuildReportWindowTest, WithoutASelectedCaseTheWindowClosesItself)
{
    signInAs(local::demoAccount());
    window = std::make_unique<test::UiTestWindow>();
    BuildReportWindow::Services services;
    services.reports = reports;
    services.caseList = caseList; // never loaded
    // The page is the parent and owns the window, so asking to close does not by itself delete it
    // here.
    QPointer<BuildReportWindow> lonely = new BuildReportWindow(services, window->page);
    bool closed = false;
    // Connected after construction, so the request has to come later, from the event loop; one
    // sent inside the constructor would not be seen here.
    QObject::connect(lonely, &BuildReportWindow::closeRequested, [&] { closed = true; });
    EXPECT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_TRUE(received(u"api/v1/*"_s).isEmpty()) << "no templates were asked for";
}

} // namespace
} // namespace vesparo

namespace vesparo {
namespace {

// Needs neither service nor fixture: the page gets its state by hand, and its three callbacks do
// nothing.
TEST(CustomizeReportPageAlone, WithoutTemplatesItSaysSoInsteadOfSpinning)
{
    test::UiTestWindow window;
    auto *page = new CustomizeReportPage([](ReportTemplate) {}, [] {}, [](ReportTemplate) {});
    window.pageLayout->addWidget(page);
    // A failed or empty list: the five main types without a template, nothing selected.
    page->setState(ReportTemplatesMap::withMainTypes(), std::nullopt, false);
    // isVisibleTo asks whether the label would show if the page did, so the result does not depend
    // on the window being on screen.
    EXPECT_TRUE(page->noTemplatesLabel()->isVisibleTo(page));
    EXPECT_EQ(page->noTemplatesLabel()->text(), u"No report templates available"_s);
    EXPECT_FALSE(page->nextButton()->isVisibleTo(page));
}

TEST(CustomizeReportPageAlone, TheCustomBadgeFollowsTheAccessTypeAndABusyPageSpins)
{
    test::UiTestWindow window;
    auto *page = new CustomizeReportPage([](ReportTemplate) {}, [] {}, [](ReportTemplate) {});
    window.pageLayout->addWidget(page);
    // Both templates are "medical" and are added to the main types, so they end up in the same
    // list.
    ReportTemplatesMap map = ReportTemplatesMap::withMainTypes();
    ReportTemplate shared;
    shared.accessType = u"public"_s;
    shared.credits = 1;
    shared.description = u"Dates and events"_s;
    shared.id = u"t1"_s;
    shared.name = u"Chronology"_s;
    shared.reportType = u"medical"_s;
    ReportTemplate own = shared;
    own.accessType = u"custom"_s;
    own.id = u"t2"_s;
    own.name = u"Mine"_s;
    // Set against the custom access type on purpose: the badge has to appear although the template
    // is read-only.
    own.readOnly = true;
    map.append(shared);
    map.append(own);
    // The arguments are the templates, the selected one and whether the page is busy.
    page->setState(map, shared, false);
    auto *list = page->templateList();
    ASSERT_EQ(list->count(), 2);
    // The badge follows the access type, not the read-only flag.
    EXPECT_FALSE(list->item(0)->data(ReportTemplateItem::CustomBadgeRole).toBool());
    EXPECT_TRUE(list->item(1)->data(ReportTemplateItem::CustomBadgeRole).toBool());
    EXPECT_FALSE(list->item(1)->text().contains(u"Custom"_s)) << "a badge, not a word in the title";
    // One credit takes the singular, where ten read "10 Credits".
    EXPECT_EQ(list->item(0)->data(ReportTemplateItem::TitleRole).toString(), u"Chronology  - 1 Credit"_s);
    EXPECT_TRUE(list->item(0)->data(ReportTemplateItem::SelectedRole).toBool());
    EXPECT_FALSE(page->isBusy());

    // Same templates and selection, only busy: the caption gives way to a spinner inside the
    // button and both buttons are locked, so a step cannot be sent twice.
    page->setState(map, shared, true);
    EXPECT_TRUE(page->isBusy());
    EXPECT_FALSE(page->nextButton()->isEnabled());
    EXPECT_FALSE(page->backButton()->isEnabled());
    EXPECT_TRUE(page->nextButton()->text().isEmpty());
    auto *spinner = page->nextButton()->findChild<MyCircleLoading *>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisibleTo(page->nextButton()));
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    // Leaving the busy state has to bring the caption back, since entering it emptied the text.
    page->setState(map, shared, false);
    EXPECT_FALSE(page->isBusy());
    EXPECT_EQ(page->nextButton()->text(), u"Next Step"_s);
}

TEST(ReviewPageLayout, ALongFileNameIsCutInsideItsRow)
{
    test::UiTestWindow ui;
    ReportTemplate chosen;
    chosen.id = u"t1"_s;
    chosen.name = u"Medical Chronology"_s;
    chosen.reportType = u"medical"_s;
    chosen.readOnly = true;
    FileEntity file;
    file.id = u"f1"_s;
    // 146 letters and ".pdf" make 150 characters without a space, so the name cannot wrap and has
    // to be shortened.
    file.name = QString(146, u'n') + u".pdf"_s;
    auto *frame = new QWidget;
    // The fixed frame without margins gives the page exactly 838 pixels; a page that grew with the
    // name would exceed them.
    frame->setFixedWidth(838);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto *page = new ReviewPage(
        chosen, {file}, {}, 10, [] {}, [] {});
    column->addWidget(page);
    ui.pageLayout->addWidget(frame, 0, Qt::AlignLeft);
    // The list is found by its object name, so renaming it in the page breaks this test.
    auto *list = page->findChild<QListWidget *>(u"ReviewFileList"_s);
    ASSERT_TRUE(list);
    // Until the list is laid out its viewport has no useful width, and the comparisons below would
    // prove nothing.
    ASSERT_TRUE(waitUntil([&] { return list->isVisible() && list->viewport()->width() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
    EXPECT_LE(list->visualItemRect(list->item(0)).right(), list->viewport()->rect().right());
    EXPECT_LE(page->width(), 838);
    EXPECT_EQ(list->item(0)->toolTip(), file.name) << "the whole name on hover";
}

// A template service that fails is said: the "Error" dialog with the service's text over the report
// list, and on the wizard's first page a line above "Try Again", which asks for the templates again.
TEST_F(BuildReportWindowTest, TemplatesThatFailToLoadAreSaidAndCanBeAskedForAgain)
{
    // Collects the messages instead of opening a dialog, which would need someone to dismiss it.
    class Recorder final : public ErrorPresenter {
    public:
        void showError(const QString &message) override { shown << message; }
        QStringList shown;
    };
    auto recorder = std::make_shared<Recorder>();
    // The presenter is in place before the wizard opens, because the failing request is sent while
    // it is opening.
    errorHandling->setPresenter(recorder);
    screenErrors = errorHandling;
    // The fault is used up by one request, which is why asking again below succeeds. Its reason is
    // the text the dialog has to pass on.
    service.injectFault({.path = u"api/v1/report-template"_s, .status = 500, .reason = "Templates Down"});
    openWizardOn(u"case-carter"_s);
    // Asks for the current page each time instead of keeping a pointer, so it stays correct if the
    // wizard changes or rebuilds its page.
    const auto home = [&] { return page<BuildReportHomePage>(); };
    ASSERT_TRUE(waitUntil([&] { return home() && home()->retryButton()->isVisible(); }));
    EXPECT_TRUE(home()->failureLabel()->isVisible());
    EXPECT_EQ(home()->failureLabel()->text(), BuildReportHomePage::kTemplatesFailed);
    EXPECT_FALSE(home()->buildButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !recorder->shown.isEmpty(); }));
    EXPECT_TRUE(recorder->shown.first().contains(u"Templates Down"_s))
        << recorder->shown.first().toStdString();
    shoot(u"build_report_templates_failed_1280"_s);

    QTest::mouseClick(home()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return home() && home()->buildButton()->isEnabled(); }));
    EXPECT_FALSE(home()->failureLabel()->isVisible());
    EXPECT_FALSE(home()->retryButton()->isVisible());
    // Still the one message from the first attempt; the successful second one adds none.
    EXPECT_EQ(recorder->shown.size(), 1);
}

// A build the service refuses (a status, a dropped connection) is said by the list, and the wizard stays on
// its review with the files chosen, "BUILD" pressable again; sent again and taken, it closes.
TEST_F(BuildReportWindowTest, ARefusedBuildLeavesTheWizardOnItsReviewToSendAgain)
{
    // Keeps the messages in order, so each refusal can be compared with exactly what was said
    // about it.
    class Recorder final : public ErrorPresenter {
    public:
        void showError(const QString &message) override { shown << message; }
        QStringList shown;
    };
    auto recorder = std::make_shared<Recorder>();
    errorHandling->setPresenter(recorder);
    screenErrors = errorHandling;
    openWizardOn(u"case-carter"_s);
    ASSERT_TRUE(waitUntil([&] {
        return page<BuildReportHomePage>() && page<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    QTest::mouseClick(page<BuildReportHomePage>()->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CustomizeReportPage>() != nullptr; }));
    QTest::mouseClick(page<CustomizeReportPage>()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 2; }));
    wizard->directory()->add(directory::SelectByFileIdsEvent{{u"file-mri"_s}});
    ASSERT_TRUE(waitUntil([&] {
        const auto *d = std::get_if<directory::DirectoryLoadedState>(&wizard->directory()->state());
        return d && d->selectedFiles.size() == 1;
    }));
    wizard->navigateToStep(3);
    ASSERT_TRUE(waitUntil([&] { return page<ReviewPage>() != nullptr; }));

    struct Failure {
        int status; // 0: the connection drops
        QString text;
    };
    // A refusal by status is shown as its number and reason; a dropped connection has no status
    // and gets a fixed sentence.
    const QList<Failure> failures{{500, u"500 Internal Server Error"_s},
                                  {0, u"Connection to server failed due to internet connection"_s}};
    const QString path = u"users/{uid}/case/case-carter/report"_s;
    for (const auto &failure : failures) {
        // Emptied in each round, so the comparison below sees this failure's message alone and
        // also notices a doubled one.
        recorder->shown.clear();
        // Limited to POST, so other requests to the same path do not use up the fault. A status of
        // 0 is turned into a dropped connection.
        service.injectFault(
            {.path = path, .method = "POST", .status = failure.status, .drop = failure.status == 0});
        QTest::mouseClick(page<ReviewPage>()->buildButton(), Qt::LeftButton);
        // The message alone is not enough: the button is judged only after the bloc has finished
        // with the failed build.
        ASSERT_TRUE(waitUntil([&] { return !recorder->shown.isEmpty() && reports->isIdle(); }));
        EXPECT_EQ(recorder->shown, QStringList{failure.text});
        // Checked before the page is asked for, because page() goes through the wizard and must
        // not meet a null pointer.
        ASSERT_FALSE(wizard.isNull()) << "the wizard stays";
        ASSERT_TRUE(page<ReviewPage>());
        EXPECT_EQ(page<ReviewPage>()->countLine(),
                  u"A total of 1 file(s) have been selected to build \"Medical Chronology\":"_s);
        EXPECT_TRUE(page<ReviewPage>()->buildButton()->isEnabled());
    }
    // The one row is the report the case started with, so neither refused attempt left an entry
    // behind.
    EXPECT_EQ(screen->listView()->model()->rowCount(), 1) << "nothing was built";

    // Both faults are spent, so the same button now reaches the service with the same files.
    QTest::mouseClick(page<ReviewPage>()->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard.isNull(); })) << "taken, the wizard closes";
    ASSERT_TRUE(waitUntil([&] { return screen->listView()->model()->rowCount() == 2; }));
}

} // namespace
} // namespace vesparo
