#include "reports_ui_fixture.h"

#include "bloc/directory/directory_bloc.h"
#include "data/repositories/documents_repository.h"
#include "domain/entities/report/report_templates_map.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/build_report_window.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/overlay/overlay_route.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace reports;
using test::waitUntil;

class BuildReportWindowTest : public test::ReportsUiFixture {
protected:
    void openWizardOn(const QString &caseId)
    {
        signInAs(local::demoAccount());
        buildWindow = [this]() -> QWidget * {
            BuildReportWindow::Services services;
            services.reports = reports;
            services.caseList = caseList;
            services.clock = clock;
            services.makeDirectory = [this] {
                return DirectoryBloc::create<DirectoryBloc>(
                    std::make_shared<DocumentsRepository>(api, provider));
            };
            wizard = new BuildReportWindow(services);
            return wizard;
        };
        openReportsTab(caseId);
        auto *list = screen->listView();
        QTest::mouseClick(list->model()->allReports().isEmpty() ? list->buildNewReportButton()
                                                                : list->buildButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(wizard);
    }
    template <typename Page> Page *page() const { return qobject_cast<Page *>(wizard->currentPage()); }

    QPointer<BuildReportWindow> wizard;
};

TEST_F(BuildReportWindowTest, BuildsAReportFromAReadOnlyTemplateAndTwoReadyFiles)
{
    clock->set(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    service.store().data().reportBuildMs = 300;
    openWizardOn(u"case-carter"_s);

    ASSERT_TRUE(waitUntil([&] {
        return page<BuildReportHomePage>() && page<BuildReportHomePage>()->buildButton()->isEnabled();
    }));
    EXPECT_FALSE(wizard->backArrow()->isVisible());
    EXPECT_EQ(wizard->stepperDots().size(), 4);
    shoot(u"wizard_home"_s);
    QTest::mouseClick(page<BuildReportHomePage>()->buildButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return page<CustomizeReportPage>() != nullptr; }));
    auto *templates = page<CustomizeReportPage>();
    EXPECT_EQ(templates->typeTiles().size(), 7);
    EXPECT_TRUE(templates->templateList()->item(0)->text().contains(u"Medical Chronology  - 10 Credits"_s));
    shoot(u"wizard_templates"_s);
    window->window->resize(800, 700);
    shoot(u"wizard_templates_800"_s);
    window->window->resize(1280, 800);
    QTest::mouseClick(templates->nextButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 2; }));
    const auto &state = std::get<ReportsLoadedState>(reports->state());
    EXPECT_EQ(state.selectedReportTemplateDataFor, u"tpl-medical"_s) << "the body arrived before the step";
    wizard->directory()->add(directory::SelectByFileIdsEvent{{u"file-mri"_s, u"file-er-visit"_s}});
    ASSERT_TRUE(waitUntil([&] {
        const auto *d = std::get_if<directory::DirectoryLoadedState>(&wizard->directory()->state());
        return d && d->selectedFiles.size() == 2;
    }));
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

    ASSERT_TRUE(waitUntil([&] { return wizard.isNull(); })) << "the window closes on submission";
    ASSERT_TRUE(waitUntil([&] { return screen->listView()->model()->rowCount() == 2; }));
    const auto created = screen->listView()->model()->reportAt(1);
    EXPECT_EQ(created.name, u"John Carter - Medical Chronology - 2025-03-07 14:05:09"_s);
    EXPECT_EQ(created.status, u"queue"_s);
    const auto body = bodyOf(received(u"users/{uid}/case/case-carter/report"_s).last());
    QStringList sent;
    for (const auto &id : body.value(u"file_ids"_s).toArray())
        sent << id.toString();
    EXPECT_EQ(sent, selectedOrder) << "in selection order";
    EXPECT_FALSE(body.value(u"instruction"_s).toString().isEmpty());

    // Coming back later, the report is ready.
    EXPECT_TRUE(waitUntil([&] {
        reports->add(LoadReportsEvent{u"case-carter"_s});
        waitUntil([&] { return reports->isIdle(); }); // the reload has landed
        return screen->listView()->model()->rowCount() == 2 &&
               screen->listView()->model()->reportAt(1).status == u"ready"_s;
    }));
    shoot(u"reports_tab_with_new_report"_s);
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
    custom.id = u"tpl-custom-pi"_s;
    custom.readOnly = false;
    reports->add(UpdateLocalStatesEvent{custom, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return wizard->stepperDots().size() == 6; }));
    reports->add(UpdateLocalStatesEvent{std::nullopt, 2});
    ASSERT_TRUE(waitUntil([&] { return page<CustomInstructionPage>() != nullptr; }));
    auto *instructions = page<CustomInstructionPage>();
    EXPECT_FALSE(instructions->previewButton()->isEnabled());
    instructions->field()->setPlainText(u"  \n "_s);
    EXPECT_FALSE(instructions->previewButton()->isEnabled());
    instructions->field()->setPlainText(u"  Spine only \n"_s);
    EXPECT_TRUE(instructions->previewButton()->isEnabled());
    shoot(u"wizard_instructions"_s);
    QTest::mouseClick(instructions->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->currentIndex() == 3; }));
    EXPECT_EQ(wizard->instruction(), u"Spine only"_s);
    // Earlier dots jump back; the instruction page shows the confirmed text again.
    EXPECT_TRUE(waitUntil(
        [&] { return std::get<ReportsLoadedState>(reports->state()).customReportTemplate.has_value(); }));
    QTest::mouseClick(wizard->stepperDots().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CustomInstructionPage>() != nullptr; }));
    EXPECT_EQ(page<CustomInstructionPage>()->field()->toPlainText(), u"Spine only"_s);
}

TEST_F(BuildReportWindowTest, WithoutASelectedCaseTheWindowClosesItself)
{
    signInAs(local::demoAccount());
    window = std::make_unique<test::UiTestWindow>();
    BuildReportWindow::Services services;
    services.reports = reports;
    services.caseList = caseList; // never loaded
    QPointer<BuildReportWindow> lonely = new BuildReportWindow(services, window->page);
    bool closed = false;
    QObject::connect(lonely, &BuildReportWindow::closeRequested, [&] { closed = true; });
    EXPECT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_TRUE(received(u"api/v1/*"_s).isEmpty()) << "no templates were asked for";
}

} // namespace
} // namespace vesparo

namespace vesparo {
namespace {

TEST(CustomizeReportPageAlone, WithoutTemplatesItSaysSoInsteadOfSpinning)
{
    test::UiTestWindow window;
    auto *page = new CustomizeReportPage([](ReportTemplate) {}, [] {}, [](ReportTemplate) {});
    window.pageLayout->addWidget(page);
    // A failed or empty list: the five main types without a template, nothing selected.
    page->setState(ReportTemplatesMap::withMainTypes(), std::nullopt, false);
    EXPECT_TRUE(page->noTemplatesLabel()->isVisibleTo(page));
    EXPECT_EQ(page->noTemplatesLabel()->text(), u"No report templates available"_s);
    EXPECT_FALSE(page->nextButton()->isVisibleTo(page));
}

} // namespace
} // namespace vesparo
