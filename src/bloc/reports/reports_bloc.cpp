/*
 * Keeps one case's report list and the fields of the build wizard, and publishes both as full
 * snapshots. onEvent passes each event to the matching `on` overload; the handlers change the
 * member fields and emit currentLoadedState, which copies those fields and adds one-time flags.
 * Deletes and rebuilds that carry a base first read the stored report and compare it, then send
 * the request and queue a LoadReportsEvent to refresh the list. Handlers let their exceptions
 * escape to onEvent, which emits an error state and then, if a case is held, a loaded one.
 */
#include "bloc/reports/reports_bloc.h"

#include "core/stale_copy.h"
#include "data/models/request/create_report_template_request/create_report_template_request.h"
#include "data/repositories/reports_repository.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace reports;

namespace {

// A report as a delete or a rebuild judges it: the build's progress moves on its own and is no change.
std::optional<ReportEntity> judged(std::optional<ReportEntity> report)
{
    // With progress levelled, a base at 40 and a stored report at 70 compare equal if nothing else
    // differs. An absent report stays absent.
    if (report)
        report->progress = 0;
    return report;
}

} // namespace

ReportsBloc::ReportsBloc(std::shared_ptr<ReportsRepository> repository)
    : Bloc(u"ReportsBloc"_s, ReportsInitial{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> ReportsBloc::onEvent(ReportsEvent event)
{
    // The create event is copied before the dispatch, because the handler is given the moved event
    // and a failure still has to name the request that failed.
    const auto *creating = std::get_if<CreateReportEvent>(&event);
    const std::optional<CreateReportEvent> create = creating ? std::optional(*creating) : std::nullopt;
    std::exception_ptr failure;
    try {
        // A coroutine's exception surfaces where its task is awaited, so the co_await has to stay
        // inside the try for handler failures to be caught here.
        co_await std::visit([this](auto &e) { return on(std::move(e)); }, event);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Without a case the error state stands alone: currentLoadedState would throw, and here that
    // is outside the try.
    emit(ReportsErrorState{failure, create});
    // Screens go back to their normal view with the fields as the failure left them.
    if (m_caseId)
        emit(currentLoadedState());
}

ReportsLoadedState ReportsBloc::currentLoadedState(LoadedFlags flags) const
{
    // Thrown from within a handler, this ends in onEvent as an error state.
    if (!m_caseId)
        throw std::logic_error("No case is held");
    ReportsLoadedState state;
    state.caseId = *m_caseId;
    state.reports = m_reports;
    state.reportTemplatesMap = m_reportTemplatesMap;
    state.selectedReportTemplate = m_selectedReportTemplate;
    state.selectedReportTemplateData = m_selectedReportTemplateData;
    state.selectedReportTemplateDataFor = m_selectedReportTemplateDataFor;
    state.currentStepIndex = m_currentStepIndex;
    state.customReportTemplate = m_customReportTemplate;
    state.customReportTemplateData = m_customReportTemplateData;
    // The flags come from the argument and not from members, so each one lapses with the next
    // state unless it is passed again.
    state.deleteReportSuccess = flags.deleteReportSuccess;
    state.submitReportSuccess = flags.submitReportSuccess;
    state.submitRebuildReportSuccess = flags.submitRebuildReportSuccess;
    state.createCustomTemplateSuccess = flags.createCustomTemplateSuccess;
    state.reportChangedElsewhere = flags.reportChangedElsewhere;
    state.loading = flags.loading;
    state.buildReportWindowLoading = flags.buildReportWindowLoading;
    state.reportTemplatesFailed = m_reportTemplatesFailed;
    return state;
}

void ReportsBloc::clearAll()
{
    m_caseId.reset();
    m_reports.clear();
    // The wizard is reset too, so each list load, including the one after a delete or a build,
    // also discards the wizard's picks and cached bodies.
    clearBuildReportStates();
}

void ReportsBloc::clearBuildReportStates()
{
    m_selectedReportTemplate.reset();
    m_selectedReportTemplateData.reset();
    m_selectedReportTemplateDataFor.reset();
    m_customReportTemplate.reset();
    m_customReportTemplateData.reset();
    m_currentStepIndex = 0;
    m_reportTemplatesMap = {};
    m_reportTemplatesFailed = false;
    // Bodies are cached for one wizard session; the next one fetches them anew.
    m_templateDataCache.clear();
}

QCoro::Task<std::optional<ReportTemplateData>> ReportsBloc::templateData(QString templateId)
{
    // Nothing suspends between the lookup and the copy, so the iterator cannot be invalidated by
    // another insert.
    const auto cached = m_templateDataCache.constFind(templateId);
    if (cached != m_templateDataCache.constEnd())
        co_return *cached;
    auto data = co_await m_repository->getReportTemplateDataById(templateId);
    // An answer without a body is asked for again next time.
    if (data)
        m_templateDataCache.insert(templateId, *data);
    co_return data;
}

QCoro::Task<> ReportsBloc::on(LoadReportsEvent event)
{
    // This must precede clearAll: a reload of the same case shows the old list with the loading
    // flag, while a first load or another case has nothing of its own to show yet.
    if (m_caseId == event.caseId)
        emit(currentLoadedState({.loading = true}));
    else
        emit(ReportsLoadingState{});
    clearAll();
    // The case is set before the request, so if the request fails, onEvent can follow the error
    // with a loaded state for this case, with an empty list.
    m_caseId = event.caseId;
    auto reports = co_await m_repository->getReports(event.caseId);
    m_reports = std::move(reports);
    emit(currentLoadedState());
}

QCoro::Task<std::optional<ReportEntity>> ReportsBloc::storedReport(QString caseId, QString reportId)
{
    auto reports = co_await m_repository->getReports(caseId);
    // The list is taken over only while the same case is held, so one case's reports never appear
    // under another.
    if (m_caseId == caseId)
        m_reports = reports;
    for (const auto &report : reports) {
        if (report.id == reportId)
            co_return report;
    }
    co_return std::nullopt;
}

QCoro::Task<> ReportsBloc::on(DeleteReportEvent event)
{
    if (!m_caseId)
        co_return;
    const QString caseId = *m_caseId;
    emit(currentLoadedState({.loading = true}));
    // A delete without a base skips the comparison and is sent directly.
    if (event.base) {
        const auto stored = co_await storedReport(caseId, event.reportId);
        if (m_caseId != caseId)
            co_return;
        // The second argument is what the write would leave behind, which for a delete is nothing.
        const auto verdict =
            stale_copy::judge<ReportEntity>(judged(event.base), std::nullopt, judged(stored));
        if (verdict == stale_copy::Verdict::changed) {
            // No loading flag is passed, so this state also ends the loading shown above. The list
            // in it is the one storedReport has just read.
            emit(
                currentLoadedState({.reportChangedElsewhere = ReportChangedElsewhere{
                                        ReportChangedElsewhere::Write::remove, event.reportId, stored, {}}}));
            co_return;
        }
        // Already gone: what the user asked for holds, and there is nothing to send.
        if (!stored) {
            emit(currentLoadedState({.loading = true, .deleteReportSuccess = true}));
            add(LoadReportsEvent{caseId});
            co_return;
        }
    }
    co_await m_repository->deleteReport(caseId, event.reportId);
    // Loading stays set because the queued reload follows. If the delete throws, neither this
    // success nor the reload happens.
    emit(currentLoadedState({.loading = true, .deleteReportSuccess = true}));
    add(LoadReportsEvent{caseId});
}

QCoro::Task<> ReportsBloc::on(CreateReportEvent event)
{
    if (!m_caseId)
        co_return;
    const QString caseId = *m_caseId;
    const bool rebuild = event.request.reportId.has_value();
    emit(currentLoadedState({.loading = true}));
    if (rebuild && event.base) {
        const QString reportId = *event.request.reportId;
        const auto stored = co_await storedReport(caseId, reportId);
        if (m_caseId != caseId)
            co_return;
        // What the rebuild makes of the report as the list showed it: only a stored report that is still
        // that one (or already this) is rebuilt unasked.
        ReportEntity mine = *event.base;
        // The copy of the base changes only in what a rebuild changes: a base at version 3 becomes
        // version 4 with status "queue" and the requested instruction, and all other fields must
        // still match.
        mine.status = u"queue"_s;
        mine.version = event.base->version + 1;
        mine.instruction = event.request.instruction;
        const auto verdict =
            stale_copy::judge<ReportEntity>(judged(event.base), judged(mine), judged(stored));
        // This is stricter than the delete, which stops on `changed` alone: here every verdict but
        // `write` ends the handler with nothing sent. The request goes into the state so that it
        // is not lost.
        if (verdict != stale_copy::Verdict::write) {
            emit(currentLoadedState(
                {.reportChangedElsewhere = ReportChangedElsewhere{ReportChangedElsewhere::Write::rebuild,
                                                                  reportId, stored, event.request}}));
            co_return;
        }
    }
    co_await m_repository->createReport(caseId, event.request);
    // Exactly one of the two success flags is set, depending on whether the request named a
    // report.
    emit(currentLoadedState(
        {.loading = true, .submitReportSuccess = !rebuild, .submitRebuildReportSuccess = rebuild}));
    add(LoadReportsEvent{caseId});
}

QCoro::Task<> ReportsBloc::on(GetReportTemplatesEvent)
{
    // The old templates and the old pick go before the loading state is emitted, so the wizard
    // does not show them while new ones are on their way.
    m_reportTemplatesMap = {};
    m_selectedReportTemplate.reset();
    m_reportTemplatesFailed = false;
    emit(currentLoadedState({.buildReportWindowLoading = true}));
    ReportTemplatesMap map;
    std::exception_ptr failure;
    try {
        map = co_await m_repository->getReportTemplates();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Shown by the error state; the wizard says it too and offers to ask again.
        m_reportTemplatesFailed = true;
        // The failed flag is set before the rethrow, so the loaded state that onEvent emits after
        // the error already carries it.
        std::rethrow_exception(failure);
    }
    m_reportTemplatesMap = std::move(map);
    // The preselection reads the member map, so the new map has to be moved in first.
    m_selectedReportTemplate = m_reportTemplatesMap.firstTemplate();
    emit(currentLoadedState());
}

QCoro::Task<> ReportsBloc::on(UpdateLocalStatesEvent event)
{
    // A pick made here leaves an already loaded body alone. After a body for template A and a pick
    // of B, the id kept beside the body still says A.
    if (event.selectedReportTemplate)
        m_selectedReportTemplate = event.selectedReportTemplate;
    if (event.currentStepIndex)
        m_currentStepIndex = *event.currentStepIndex;
    emit(currentLoadedState());
    co_return;
}

QCoro::Task<> ReportsBloc::on(UpdateLocalStatesAndLoadTemplateDataEvent event)
{
    emit(currentLoadedState({.buildReportWindowLoading = true}));
    m_selectedReportTemplate = event.selectedReportTemplate;
    if (event.selectedReportTemplate.readOnly) {
        const QString templateId = event.selectedReportTemplate.id;
        // A body that failed to arrive must not stay behind as the new template's instruction.
        m_selectedReportTemplateData.reset();
        m_selectedReportTemplateDataFor.reset();
        auto data = co_await templateData(templateId);
        m_selectedReportTemplateData = std::move(data);
        // The id is set only together with a body. If the fetch throws or brings nothing, both
        // stay empty.
        if (m_selectedReportTemplateData)
            m_selectedReportTemplateDataFor = templateId;
    }
    emit(currentLoadedState());
}

QCoro::Task<> ReportsBloc::on(CreateCustomTemplateEvent event)
{
    if (!m_caseId || !m_selectedReportTemplate)
        co_return;
    // The id is copied before the reset below, which would lose it and turn every regeneration
    // into a new template.
    const std::optional<QString> existingId =
        m_customReportTemplate ? std::optional(m_customReportTemplate->id) : std::nullopt;
    m_customReportTemplate.reset();
    m_customReportTemplateData.reset();
    CreateReportTemplateRequest request{m_selectedReportTemplate->reportType, event.instruction};
    if (existingId) {
        auto created = co_await m_repository->regenerateReportTemplate(request, *existingId);
        m_customReportTemplate = std::move(created);
    } else {
        auto created = co_await m_repository->createReportTemplate(request);
        m_customReportTemplate = std::move(created);
    }
    emit(currentLoadedState({.createCustomTemplateSuccess = true}));
}

QCoro::Task<> ReportsBloc::on(GetCustomTemplateEvent)
{
    if (!m_caseId || !m_customReportTemplate)
        co_return;
    const QString templateId = m_customReportTemplate->id;
    auto current = co_await m_repository->getReportTemplateById(templateId);
    m_customReportTemplate = std::move(current);
    // Each event makes one check. The body is fetched once the status is "ready"; until then the
    // sender has to ask again.
    if (m_customReportTemplate->status == u"ready") {
        // This read bypasses the body cache: a regeneration is requested under the existing id, so
        // a body cached by id could belong to the earlier instruction.
        auto data = co_await m_repository->getReportTemplateDataById(m_customReportTemplate->id);
        m_customReportTemplateData = std::move(data);
    }
    emit(currentLoadedState());
}

QCoro::Task<> ReportsBloc::on(ClearBuildReportStatesEvent)
{
    // The fields are cleared even when no case is held, although the emission below then fails.
    clearBuildReportStates();
    emit(currentLoadedState());
    co_return;
}

} // namespace vesparo
