/*
 * Decides which wizard steps a template calls for, and gives the count and index limits that go
 * with such a list. The functions keep no state, so the flow has to be asked for again, and the
 * current index clamped, when the chosen template changes.
 */
#include "presentation/home/content_area/reports/build_report/step_flow_manager.h"

#include "domain/entities/report/report_template.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const StepConfig &step(StepType type)
{
    // The file step's key is spelled as the usage events have always recorded it.
    static const StepConfig steps[] = {
        {StepType::home, u"home"_s, false, true},
        {StepType::templates, u"select-templates"_s, true, true},
        {StepType::customInstruction, u"custom-instructions"_s, true, true},
        {StepType::preview, u"preview"_s, true, true},
        {StepType::selectFiles, u"selecte-files"_s, true, true},
        {StepType::review, u"review"_s, true, true},
    };
    // The enum value is the row number, so the table must keep the order of `StepType`. Being
    // static, it outlives the returned reference.
    return steps[static_cast<int>(type)];
}

} // namespace

QList<StepConfig> StepFlowManager::getStepFlow(const std::optional<ReportTemplate> &selected)
{
    if (!selected || selected->readOnly)
        return {step(StepType::home), step(StepType::templates), step(StepType::selectFiles),
                step(StepType::review)};
    return {step(StepType::home),    step(StepType::templates),   step(StepType::customInstruction),
            step(StepType::preview), step(StepType::selectFiles), step(StepType::review)};
}

int StepFlowManager::getTotalStepperSteps(const QList<StepConfig> &steps)
{
    return static_cast<int>(
        std::count_if(steps.cbegin(), steps.cend(), [](const auto &s) { return s.showInStepper; }));
}

int StepFlowManager::clampIndex(int index, const QList<StepConfig> &steps)
{
    if (steps.isEmpty())
        return 0;
    // The empty list is handled first because `std::clamp` needs its upper bound not below 0.
    // Index 5 in a flow of four steps becomes 3.
    return std::clamp(index, 0, static_cast<int>(steps.size()) - 1);
}

} // namespace vesparo
