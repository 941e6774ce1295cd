/*
 * Sends events to a real ReportsBloc and checks the outcome from three sides: the states it emits,
 * the requests the local service received and what that service has stored. A test usually loads a
 * case first, then the templates, because the later events work on the loaded state and the
 * wizard's fields within it. A change to the reports ends in a reload when it succeeds, while a
 * refusal ends in the old list. The last two tests leave the holder out and call ReportsRepository
 * directly, to see what it returns or throws.
 */
#include "reports_fixture.h"

#include "core/message_error.h"
#include "data/models/request/create_report_request/create_report_request.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace reports;

// These ids are also spelled out in request patterns such as users/{uid}/case/case-kim/reports, so
// a change here has to be made there too.
const QString carter = u"case-carter"_s, lopez = u"case-lopez"_s, kim = u"case-kim"_s;

// The empty first field is the report id: without it the request creates a report. The rebuild
// test fills in reportId to have an existing report built again.
CreateReportRequest newReport(const QString &name)
{
    return {std::nullopt, {u"file-er-visit"_s, u"file-mri"_s}, name, u"medical_report"_s, u"Chronology"_s};
}

class ReportsBlocTest : public test::ReportsFixture {
protected:
    // Searches the templates of the current state, so the templates must have been loaded before.
    // It returns a copy, which stays valid when later events replace the state. An unknown id
    // records a failure and gives a default template, and the test goes on.
    ReportTemplate templateNamed(const QString &id)
    {
        for (const auto &[type, list] : loaded().reportTemplatesMap.entries()) {
            for (const auto &t : list) {
                if (t.id == id)
                    return t;
            }
        }
        ADD_FAILURE() << "no template " << id.toStdString();
        return {};
    }
};

TEST_F(ReportsBlocTest, LoadsTheSameCaseUnderAShadeAndAnotherCaseFromScratch)
{
    EXPECT_EQ(run({LoadReportsEvent{carter}}), (QStringList{u"loading"_s, u"loaded"_s}));
    EXPECT_EQ(loaded().caseId, carter);
    EXPECT_EQ(reportNames(), QStringList{u"Medical Chronology"_s});

    // The wizard's fields go with a reload of the same case, while the list stays visible.
    run({GetReportTemplatesEvent{}, UpdateLocalStatesEvent{{}, 2}});
    // The empty template in the event changed the step but left the selection alone. Without a
    // selection at this point, the check that the reload clears it would prove nothing.
    ASSERT_TRUE(loaded().selectedReportTemplate);
    EXPECT_EQ(run({LoadReportsEvent{carter}}), (QStringList{u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_EQ(std::get<ReportsLoadedState>(states[states.size() - 2]).reports.size(), 1);
    EXPECT_FALSE(loaded().selectedReportTemplate);
    EXPECT_TRUE(loaded().reportTemplatesMap.isEmpty());
    EXPECT_EQ(loaded().currentStepIndex, 0);

    // With another case id the plain loading state comes back, so Carter's list is not shown while
    // Lopez's is fetched.
    EXPECT_EQ(run({LoadReportsEvent{lopez}}), (QStringList{u"loading"_s, u"loaded"_s}));
    EXPECT_EQ(loaded().caseId, lopez);
    EXPECT_TRUE(loaded().reports.isEmpty());
}

TEST_F(ReportsBlocTest, CreatesANewReportThatIsQueuedThenReadyAndRebuildsIt)
{
    // 300 ms is meant to outlast the reload that follows the creation, which therefore still finds
    // the report queued, and to be short enough for the wait further down.
    service.store().data().reportBuildMs = 300;
    run({LoadReportsEvent{carter}});
    run({GetReportTemplatesEvent{}});
    // A copy, because the reload after the creation empties the field in the holder's state.
    const auto selected = loaded().selectedReportTemplate;

    // The submit state still has its loading flag set, so run does not take it for the end and
    // also collects the two states of the reload.
    EXPECT_EQ(
        run({CreateReportEvent{newReport(u"John Carter - Chronology"_s)}}),
        (QStringList{u"loaded+loading"_s, u"loaded+loading+submit"_s, u"loaded+loading"_s, u"loaded"_s}));
    // The success still names the template for the usage event; the reload then clears the wizard.
    const auto &success = std::get<ReportsLoadedState>(states[states.size() - 3]);
    // Four states were added, so the third from the end is the one with the submit flag. The
    // reference points into states and must be read before another event makes that vector grow.
    EXPECT_EQ(success.selectedReportTemplate, selected);
    EXPECT_FALSE(loaded().selectedReportTemplate);
    EXPECT_EQ(reportNames(), (QStringList{u"Medical Chronology"_s, u"John Carter - Chronology"_s}));
    EXPECT_EQ(loaded().reports.last().status, u"queue"_s);
    const auto body = bodyOf(received(u"users/{uid}/case/case-carter/report"_s).last());
    // The body has a key for all five fields: the missing report id is sent as null instead of
    // being left out.
    EXPECT_EQ(body.keys().size(), 5);
    EXPECT_TRUE(body.value(u"report_id"_s).isNull());

    // Loading again once the build time has passed shows it ready with its sections.
    EXPECT_TRUE(test::waitUntil([&] {
        // The status comes from the loaded list, so each turn of the wait loads the case again and
        // lets that load finish before looking.
        run({LoadReportsEvent{carter}});
        return loaded().reports.last().status == u"ready";
    }));
    EXPECT_FALSE(loaded().reports.last().markdown.isEmpty());

    auto rebuild = newReport(u"Medical Chronology"_s);
    // The id alone turns the same request into a rebuild: the success state carries the rebuild
    // flag in place of submit, and the report comes back as version 2.
    rebuild.reportId = u"report-carter-chronology"_s;
    EXPECT_EQ(
        run({CreateReportEvent{rebuild}}),
        (QStringList{u"loaded+loading"_s, u"loaded+loading+rebuild"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_EQ(loaded().reports.first().version, 2);
}

TEST_F(ReportsBlocTest, ARefusedBuildGivesTheErrorThenTheUnchangedListWithoutAReload)
{
    run({LoadReportsEvent{kim}});
    // Copied, since a reference into the state would follow the change it is meant to detect.
    const auto before = loaded().reports;
    const auto listCalls = requests(u"users/{uid}/case/case-kim/reports"_s);
    const auto stored = service.store().data().reports.size();

    EXPECT_EQ(run({CreateReportEvent{newReport(u"Alex Kim - Review"_s)}}),
              (QStringList{u"loaded+loading"_s, u"error"_s, u"loaded"_s}));
    // The error state has already given way to a loaded one, so the status is looked up in the
    // recorded states.
    EXPECT_EQ(lastErrorStatus(), 402);
    EXPECT_EQ(loaded().reports, before);
    // Asserting that nothing more happens: no reload follows a refusal.
    test::processEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(requests(u"users/{uid}/case/case-kim/reports"_s), listCalls);
    EXPECT_EQ(service.store().data().reports.size(), stored) << "nothing was created";
}

TEST_F(ReportsBlocTest, EventsSentDuringARequestRunAfterItInOrder)
{
    run({LoadReportsEvent{carter}});
    // The three events are added together. The first gives the window state and the templates,
    // then each step change gives one state, so the second to last state is step 1 with the
    // templates already there.
    EXPECT_EQ(run({GetReportTemplatesEvent{}, UpdateLocalStatesEvent{{}, 1}, UpdateLocalStatesEvent{{}, 2}}),
              (QStringList{u"loaded+window"_s, u"loaded"_s, u"loaded"_s, u"loaded"_s}));
    EXPECT_EQ(std::get<ReportsLoadedState>(states[states.size() - 2]).currentStepIndex, 1);
    EXPECT_FALSE(std::get<ReportsLoadedState>(states[states.size() - 2]).reportTemplatesMap.isEmpty())
        << "the step change came after the templates";
    EXPECT_EQ(loaded().currentStepIndex, 2);
    // The same step and template again change nothing and emit nothing.
    const auto count = states.size();
    // Added directly, because run waits for a new state and none is expected here. The current
    // template is passed so that both fields equal what the holder has.
    bloc->add(UpdateLocalStatesEvent{loaded().selectedReportTemplate, 2});
    test::processEventsFor(std::chrono::milliseconds(100)); // asserts that nothing is emitted
    EXPECT_EQ(states.size(), count);
}

TEST_F(ReportsBlocTest, TemplatesComeInTheirTypeOrderAndBodiesAreFetchedOncePerWizard)
{
    run({LoadReportsEvent{carter}});
    run({GetReportTemplatesEvent{}});
    // The comparison includes the order. A map that sorted its keys would put mt before pi and
    // fail here.
    EXPECT_EQ(loaded().reportTemplatesMap.keys(),
              (QList<QString>{u"medical"_s, u"medmal"_s, u"pi"_s, u"ssdi"_s, u"va"_s, u"mt"_s, u"wc"_s}));
    QStringList pi;
    for (const auto &t : loaded().reportTemplatesMap.value(u"pi"_s))
        pi << t.id;
    // The inactive one is dropped; the user's own template of the type is offered beside the public one.
    EXPECT_EQ(pi, (QStringList{u"tpl-pi"_s, u"tpl-demo-spine"_s}));
    // No event chose a template: loading the list selects one by itself.
    EXPECT_EQ(loaded().selectedReportTemplate->id, u"tpl-medical"_s);

    const auto medical = templateNamed(u"tpl-medical"_s);
    const QString bodyPath = u"api/v1/report-template/tpl-medical"_s;
    EXPECT_EQ(run({UpdateLocalStatesAndLoadTemplateDataEvent{medical}}),
              (QStringList{u"loaded+window"_s, u"loaded"_s}));
    ASSERT_TRUE(loaded().selectedReportTemplateData);
    EXPECT_EQ(loaded().selectedReportTemplateDataFor, medical.id);
    run({UpdateLocalStatesAndLoadTemplateDataEvent{medical}});
    // The second choice of the same template found its body already held, so the count stays at 1.
    EXPECT_EQ(requests(bodyPath), 1);

    // Clearing the wizard drops the held body, so the same choice afterwards fetches it again and
    // the count goes from 1 to 2.
    run({ClearBuildReportStatesEvent{}});
    EXPECT_FALSE(loaded().selectedReportTemplateData);
    run({GetReportTemplatesEvent{}});
    run({UpdateLocalStatesAndLoadTemplateDataEvent{templateNamed(u"tpl-medical"_s)}});
    EXPECT_EQ(requests(bodyPath), 2);
}

TEST_F(ReportsBlocTest, AFailedBodyFetchLeavesNoBodyOfAnotherTemplate)
{
    run({LoadReportsEvent{carter}});
    run({GetReportTemplatesEvent{}});
    run({UpdateLocalStatesAndLoadTemplateDataEvent{templateNamed(u"tpl-medical"_s)}});
    ASSERT_TRUE(loaded().selectedReportTemplateData);

    answerNext(u"api/v1/report-template/tpl-pi"_s, 500);
    EXPECT_EQ(run({UpdateLocalStatesAndLoadTemplateDataEvent{templateNamed(u"tpl-pi"_s)}}),
              (QStringList{u"loaded+window"_s, u"error"_s, u"loaded"_s}));
    // The selection moves to the new template although its body could not be fetched. The old body
    // and the id it belonged to must both go, or the medical body would stand under tpl-pi.
    EXPECT_EQ(loaded().selectedReportTemplate->id, u"tpl-pi"_s);
    EXPECT_FALSE(loaded().selectedReportTemplateData);
    EXPECT_FALSE(loaded().selectedReportTemplateDataFor);
}

TEST_F(ReportsBlocTest, CustomTemplatesAreCreatedOnceThenRegenerated)
{
    run({LoadReportsEvent{carter}});
    // Nothing happens without a custom template.
    bloc->add(GetCustomTemplateEvent{});
    run({GetReportTemplatesEvent{}});
    EXPECT_EQ(run({CreateCustomTemplateEvent{u"Spine only"_s}}), QStringList{u"loaded+custom"_s});
    const auto first = loaded().customReportTemplate->id;
    // In the wizard a step change always lies between two confirmations.
    run({UpdateLocalStatesEvent{{}, 2}, CreateCustomTemplateEvent{u"Spine and hips"_s}});
    EXPECT_EQ(loaded().customReportTemplate->id, first);
    // Creation posts to the collection, regeneration to the template's own path. The template list
    // is read from the first path too, so the count is limited to POST.
    EXPECT_EQ(requests(u"api/v1/report-template"_s, "POST"), 1);
    EXPECT_EQ(requests(u"api/v1/report-template/"_s + first, "POST"), 1);
}

TEST_F(ReportsBlocTest, WithoutACaseTheListEventsDoNothingAndTheWizardEventsFail)
{
    bloc->add(CreateReportEvent{newReport(u"x"_s)});
    bloc->add(DeleteReportEvent{u"report-carter-chronology"_s});
    bloc->add(UpdateLocalStatesEvent{{}, 1});
    // Events run in order and the step change was added last, so its error means that the two
    // before it are done and the request count below is final. run would not do, as it waits for a
    // loaded state.
    EXPECT_TRUE(test::waitUntil([&] { return !states.empty(); }));
    EXPECT_EQ(kindOf(states.front()), u"error"_s);
    EXPECT_EQ(requests(u"users/*"_s), 0);
}

TEST_F(ReportsBlocTest, DeletesAndReloads)
{
    run({LoadReportsEvent{carter}});
    EXPECT_EQ(
        run({DeleteReportEvent{u"report-carter-chronology"_s}}),
        (QStringList{u"loaded+loading"_s, u"loaded+loading+delete"_s, u"loaded+loading"_s, u"loaded"_s}));
    EXPECT_TRUE(loaded().reports.isEmpty());
}

// Built on SessionFixture because ReportsFixture signs in during SetUp, and the first test needs
// nobody signed in.
class ReportsRepositoryTest : public test::SessionFixture {};

TEST_F(ReportsRepositoryTest, WithNobodySignedInReportCallsFailAndSendNothing)
{
    useDemoServiceAndGateway();
    ReportsRepository repository(api, provider);
    // Reading without a user gives an empty list, whereas creating and deleting throw, so that a
    // change that was not made is not taken for done.
    EXPECT_TRUE(test::await(repository.getReports(carter)).isEmpty());
    // The two lambdas have different types; wrapping them in std::function gives the list one
    // element type.
    for (auto failing :
         {std::function([&] { test::await(repository.createReport(carter, newReport(u"x"_s))); }),
          std::function([&] { test::await(repository.deleteReport(carter, u"r"_s)); })}) {
        try {
            failing();
            ADD_FAILURE() << "a call without a user reported success";
        } catch (const MessageError &e) {
            EXPECT_EQ(e.text(), ReportsRepository::notSignedInText());
        }
    }
    EXPECT_EQ(received(u"users/*"_s).size(), 0);
}

// A template list that cannot be had fails with the service's answer: five empty types would leave the
// wizard with nothing to build from and no word of why.
TEST_F(ReportsRepositoryTest, AnUnreachableTemplateListFailsWithTheServicesAnswer)
{
    useDemoServiceAndGateway();
    signIn(local::demoAccount().phone, local::demoAccount().smsCode);
    ReportsRepository repository(api, provider);
    local::Fault fault;
    fault.path = u"api/v1/report-template"_s;
    fault.status = 503;
    // The fault answers one request: the first call below gets the 503 and the second is served.
    service.injectFault(fault);
    try {
        test::await(repository.getReportTemplates());
        ADD_FAILURE() << "the failure was reported as an empty list";
    } catch (const DioException &e) {
        EXPECT_EQ(e.statusCode(), 503);
    }
    // Served again: the five main types, filled.
    const auto map = test::await(repository.getReportTemplates());
    EXPECT_NE(map, ReportTemplatesMap::withMainTypes());
}

} // namespace
} // namespace vesparo
