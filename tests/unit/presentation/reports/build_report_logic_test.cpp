/*
 * Checks the rules behind building a report, from choosing a template to the request that is sent.
 * A template's readOnly flag runs through all of it: it decides the list of steps, whether a typed
 * instruction survives a new choice, how the report is named and which template body the request
 * takes. buildRequest() returns either the request or a text that says why there is none.
 */
#include "bloc/reports/reports_state.h"
#include "domain/entities/report/report_template.h"
#include "presentation/home/content_area/reports/build_report/build_report_logic.h"
#include "presentation/home/content_area/reports/build_report/step_flow_manager.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The workflow is derived from the type, so "pi" gives "pi_report", which the submission test
// expects in its request.
ReportTemplate make(const QString &id, const QString &type, bool readOnly, const QString &name = u"T"_s)
{
    ReportTemplate t;
    t.id = id;
    t.reportType = type;
    t.readOnly = readOnly;
    t.name = name;
    t.workflow = type + u"_report"_s;
    t.credits = 3;
    return t;
}

QStringList keysOf(const QList<StepConfig> &steps)
{
    QStringList keys;
    for (const auto &s : steps)
        keys << s.key;
    return keys;
}

TEST(BuildReportLogic, CreditsReadInSingularUpToOne)
{
    // Zero reads in the singular as well. The two leading blanks are part of the text.
    EXPECT_EQ(build_report::creditsText(0), u"  - 0 Credit"_s);
    EXPECT_EQ(build_report::creditsText(1), u"  - 1 Credit"_s);
    EXPECT_EQ(build_report::creditsText(2), u"  - 2 Credits"_s);
}

TEST(BuildReportLogic, StepListsFollowTheSelectedTemplatesKind)
{
    // No template and a read-only one share the four steps; a template that is not read-only adds
    // instructions and preview before the files.
    const QStringList four{u"home"_s, u"select-templates"_s, u"selecte-files"_s, u"review"_s};
    EXPECT_EQ(keysOf(StepFlowManager::getStepFlow(std::nullopt)), four);
    EXPECT_EQ(keysOf(StepFlowManager::getStepFlow(make(u"a"_s, u"pi"_s, true))), four);
    const auto six = StepFlowManager::getStepFlow(make(u"a"_s, u"pi"_s, false));
    EXPECT_EQ(keysOf(six), (QStringList{u"home"_s, u"select-templates"_s, u"custom-instructions"_s,
                                        u"preview"_s, u"selecte-files"_s, u"review"_s}));
    EXPECT_EQ(StepFlowManager::getTotalStepperSteps(six), 6);
    EXPECT_FALSE(six.first().showBackButton);
    // An index is held within the list, so with six steps 9 becomes 5. This matters when a new
    // choice of template shortens the list.
    EXPECT_EQ(StepFlowManager::clampIndex(9, six), 5);
    EXPECT_EQ(StepFlowManager::clampIndex(-1, six), 0);
}

TEST(BuildReportLogic, InstructionIsKeptOnlyWithinTheSameTypeAndKind)
{
    const auto piReadOnly = make(u"a"_s, u"pi"_s, true);
    const struct {
        ReportTemplate chosen;
        std::optional<ReportTemplate> selected;
        bool clears;
    } rows[] = {
        {make(u"b"_s, u"pi"_s, true), piReadOnly, false},
        {make(u"b"_s, u"pi"_s, false), piReadOnly, true},
        {make(u"b"_s, u"va"_s, true), piReadOnly, true},
        {make(u"b"_s, u"pi"_s, true), std::nullopt, true},
    };
    for (const auto &row : rows)
        EXPECT_EQ(build_report::clearsInstruction(row.chosen, row.selected), row.clears)
            << row.chosen.reportType.toStdString();
}

TEST(BuildReportLogic, ReportNameFromAFixedClock)
{
    const QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::LocalTime);
    EXPECT_EQ(build_report::reportName(u"Case 17"_s, make(u"a"_s, u"pi"_s, true, u"Standard Review"_s), now),
              u"Case 17 - Standard Review - 2025-03-07 14:05:09"_s);
    // A template that is not read-only gets the name of its type in front of its own. The type
    // "xx" has no such name, and the blank that would follow it stays.
    EXPECT_EQ(build_report::reportName(u"Case 17"_s, make(u"a"_s, u"pi"_s, false, u"My Summary"_s), now),
              u"Case 17 - Personal Injury My Summary - 2025-03-07 14:05:09"_s);
    EXPECT_EQ(build_report::reportName(u"C"_s, make(u"a"_s, u"xx"_s, false, u"S"_s), now),
              u"C -  S - 2025-03-07 14:05:09"_s)
        << "a type without a name leaves two blanks";
}

TEST(BuildReportLogic, SubmissionTakesTheSelectedTemplatesOwnBodyOrRefuses)
{
    const QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::LocalTime);
    reports::ReportsLoadedState state;
    state.caseId = u"c"_s;
    state.selectedReportTemplate = make(u"tpl-pi"_s, u"pi"_s, true);
    // Captures the state by reference, so each call judges it as the lines before have left it.
    // The steps below build on one another and cannot be reordered.
    const auto refused = [&] {
        return std::holds_alternative<QString>(build_report::buildRequest(state, u"C"_s, {u"f"_s}, now));
    };

    EXPECT_TRUE(refused()) << "no body";
    state.selectedReportTemplateData = ReportTemplateData{u"d"_s, u"Old instruction"_s, {}, {}};
    // The body is stored with the id of the template it was loaded for. If that id differs from
    // the selected one, the request is refused, so an instruction cannot go out under the wrong
    // template.
    state.selectedReportTemplateDataFor = u"tpl-medical"_s;
    EXPECT_TRUE(refused()) << "the body of another template";
    state.selectedReportTemplateDataFor = u"tpl-pi"_s;
    const auto request =
        std::get<CreateReportRequest>(build_report::buildRequest(state, u"C"_s, {u"f2"_s, u"f1"_s}, now));
    EXPECT_EQ(request.instruction, u"Old instruction"_s);
    // The file ids keep the order in which they were given, and no report id is set because this
    // creates a new report.
    EXPECT_EQ(request.fileIds, (QList<QString>{u"f2"_s, u"f1"_s}));
    EXPECT_FALSE(request.reportId);
    EXPECT_EQ(request.workflow, u"pi_report"_s);

    // The body loaded for "tpl-pi" is still in the state, but it must not stand in for a custom
    // template's generated one.
    state.selectedReportTemplate = make(u"tpl-c"_s, u"pi"_s, false);
    EXPECT_TRUE(refused()) << "a custom template without its generated body";
    state.customReportTemplate = make(u"tpl-c2"_s, u"pi"_s, false);
    // The request takes the generated instruction, not the "typed" text held beside it. The custom
    // template is accepted although its id differs from the selected "tpl-c".
    state.customReportTemplateData = ReportTemplateData{u"d2"_s, u"Generated"_s, {}, u"typed"_s};
    EXPECT_EQ(
        std::get<CreateReportRequest>(build_report::buildRequest(state, u"C"_s, {u"f"_s}, now)).instruction,
        u"Generated"_s);
    EXPECT_EQ(std::get<QString>(
                  std::variant<CreateReportRequest, QString>(build_report::missingTemplateDataText())),
              u"Report template data is missing. Please go back and select the report template again."_s);
}

} // namespace
} // namespace vesparo
