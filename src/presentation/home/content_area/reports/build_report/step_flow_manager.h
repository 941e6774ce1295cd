#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

struct ReportTemplate;

// The build-report wizard's steps, in order; the value decides the page.
enum class StepType { home, templates, customInstruction, preview, selectFiles, review };

struct StepConfig {
    StepType type;
    // The step's name in its usage event.
    QString key;
    bool showBackButton;
    bool showInStepper;
    bool operator==(const StepConfig &) const = default;
};

class StepFlowManager {
public:
    // Four steps without a template or for a read-only one; six for a customisable one.
    static QList<StepConfig> getStepFlow(const std::optional<ReportTemplate> &selected);
    static int getTotalStepperSteps(const QList<StepConfig> &steps);
    // The step index clamped into the list.
    static int clampIndex(int index, const QList<StepConfig> &steps);
};

} // namespace vesparo
