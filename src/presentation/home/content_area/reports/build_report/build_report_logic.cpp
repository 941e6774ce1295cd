/*
 * Formats credits and report names, and turns the loaded state into a create request. A read-only
 * template takes its credits and instruction from the selected template and its data, any other
 * from the custom one; buildRequest returns a text for the user in place of a request when that
 * data is absent or blank.
 */
#include "presentation/home/content_area/reports/build_report/build_report_logic.h"

#include "bloc/reports/reports_state.h"
#include "domain/entities/report/report_template.h"
#include "domain/enums/report_type.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

QString creditsText(qint64 credits)
{
    return u"  - "_s + QString::number(credits) + u" Credit"_s + (credits > 1 ? u"s"_s : QString());
}

bool clearsInstruction(const ReportTemplate &chosen, const std::optional<ReportTemplate> &selected)
{
    return !selected || chosen.reportType != selected->reportType || chosen.readOnly != selected->readOnly;
}

QString reportNameString(const ReportTemplate &selected)
{
    if (selected.readOnly)
        return selected.name;
    return getReportTypeName(selected.reportType) + u' ' + selected.name;
}

QString reportName(const QString &caseName, const ReportTemplate &selected, const QDateTime &now)
{
    // The named locale keeps the stamp independent of the machine's language settings; toLocalTime
    // comes first, so a `now` given in UTC is shown as wall-clock time.
    const QString stamp = QLocale(u"en_US"_s).toString(now.toLocalTime(), u"yyyy-MM-dd HH:mm:ss"_s);
    return caseName + u" - "_s + reportNameString(selected) + u" - "_s + stamp;
}

qint64 creditsRequired(const reports::ReportsLoadedState &state)
{
    if (!state.selectedReportTemplate)
        return 0;
    if (state.selectedReportTemplate->readOnly)
        return state.selectedReportTemplate->credits;
    // A custom template that is not loaded counts as 0, so 0 does not prove that the report is
    // free.
    return state.customReportTemplate ? state.customReportTemplate->credits : 0;
}

QString missingTemplateDataText()
{
    return u"Report template data is missing. Please go back and select the report template again."_s;
}

std::variant<CreateReportRequest, QString> buildRequest(const reports::ReportsLoadedState &state,
                                                        const QString &caseName,
                                                        const QList<QString> &fileIds, const QDateTime &now)
{
    if (!state.selectedReportTemplate)
        return missingTemplateDataText();
    const auto &selected = *state.selectedReportTemplate;
    QString instruction;
    if (selected.readOnly) {
        // The id check refuses data that was loaded for another template, whose instruction would
        // otherwise go out under this one's name.
        if (!state.selectedReportTemplateData || state.selectedReportTemplateDataFor != selected.id)
            return missingTemplateDataText();
        instruction = state.selectedReportTemplateData->instruction;
    } else {
        if (!state.customReportTemplate || !state.customReportTemplateData)
            return missingTemplateDataText();
        instruction = state.customReportTemplateData->instruction;
    }
    // Blanks alone count as empty, but an accepted instruction is sent untrimmed.
    if (instruction.trimmed().isEmpty())
        return missingTemplateDataText();
    return CreateReportRequest{std::nullopt, fileIds, reportName(caseName, selected, now), selected.workflow,
                               instruction};
}

} // namespace vesparo::build_report
