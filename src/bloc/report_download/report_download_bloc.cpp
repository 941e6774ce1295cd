/*
 * Follows the exports a user has asked for and publishes them as states. An event goes from
 * onEvent to handle, which changes the list, the minimized flag or the recent-update times and,
 * except for a recent-update mark, emits. A download event wraps a status fetcher in an entity,
 * starts it and appends it; from then on the bloc only stops, replaces or drops that entity.
 * States point to the live list instead of copying it, so a change in place also shows through
 * states already emitted.
 */
#include "bloc/report_download/report_download_bloc.h"

#include "core/overloaded.h"
#include "core/text_form.h"
#include "data/datasources/remote/api/report_api.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/response/get_report_status_response/get_report_status_response.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_download;

namespace {

// Parameters by value: the fetcher that starts this holds no state of its own across the wait.
QCoro::Task<std::optional<QString>> fetchStatus(std::shared_ptr<ReportApi> api,
                                                std::shared_ptr<FirebaseProvider> firebase, QString caseId,
                                                QString reportId)
{
    // The session is read at every check, not once per export, so a later check goes out under
    // whoever is signed in then.
    const auto &session = firebase->authInfo();
    if (!session || session->localId.isEmpty())
        throw std::runtime_error("Nobody is signed in");
    const QString userId = session->localId;
    auto pending = api->getReportStatus(caseId, reportId, userId);
    const GetReportStatusResponse answer = co_await std::move(pending);
    co_return answer.status;
}

} // namespace

QString DownloadReportEvent::toString() const
{
    return textForm(u"DownloadReportEvent", {{u"caseId", caseId},
                                             {u"reportId", reportId},
                                             {u"name", name},
                                             {u"type", type},
                                             {u"url", maskedQuery(url)}});
}

ReportDownloadBloc::ReportDownloadBloc(std::shared_ptr<ReportApi> api,
                                       std::shared_ptr<FirebaseProvider> firebase,
                                       std::shared_ptr<Clock> clock, ReportDownloadIntervals intervals)
    : ReportDownloadBloc(
          [api = std::move(api), firebase = std::move(firebase)](
              const QString &caseId, const QString &reportId) -> ReportStatusFetcher {
              // The fetcher owns its ids and its shares of the services, so it can be called again
              // long after the event is gone.
              return
                  [api, firebase, caseId, reportId] { return fetchStatus(api, firebase, caseId, reportId); };
          },
          std::move(clock), intervals)
{}

ReportDownloadBloc::ReportDownloadBloc(FetcherFactory fetchers, std::shared_ptr<Clock> clock,
                                       ReportDownloadIntervals intervals)
    : Bloc(u"ReportDownloadBloc"_s, ReportDownloadInitial{}, EventOrder::Concurrent)
    , m_fetchers(std::move(fetchers))
    , m_clock(std::move(clock))
    , m_intervals(intervals)
    , m_downloads(std::make_shared<ReportDownloads>())
{}

// Emitted states share the list and may outlive the bloc, so its entries are stopped explicitly.
ReportDownloadBloc::~ReportDownloadBloc() { stopAll(); }

QCoro::Task<> ReportDownloadBloc::onEvent(ReportDownloadEvent event)
{
    try {
        handle(event);
    } catch (...) {
        // The error travels in an ordinary loaded state, with the list and flags as the failed
        // handler left them.
        emit(loaded(false, std::current_exception()));
    }
    co_return;
}

void ReportDownloadBloc::handle(const ReportDownloadEvent &event)
{
    const auto handlers = Overloaded{
        [this](const DownloadReportEvent &download) { onDownloadReport(download); },
        [this](const MarkRecentUpdateReportEvent &mark) {
            m_recentUpdateTimes.insert(mark.reportId, m_clock->now());
        },
        [this](const RefreshEvent &) { emit(loaded()); },
        [this](const MinimizeDownloadWindowEvent &) {
            m_minimized = true;
            emit(loaded());
        },
        [this](const ExpandDownloadWindowEvent &) {
            m_minimized = false;
            emit(loaded());
        },
        [this](const ClearDownloadedReportsEvent &) {
            m_downloads->removeIf([](const auto &entry) { return entry->isReady(); });
            emit(loaded(true));
        },
        [this](const ClearAllDownloadsEvent &) {
            // Stopping comes first, because after the swap the bloc no longer reaches the old
            // entries. A new list is made instead of emptying the old one, so states already
            // emitted keep what they showed.
            stopAll();
            m_downloads = std::make_shared<ReportDownloads>();
            m_minimized = false;
            m_recentUpdateTimes.clear();
            emit(ReportDownloadInitial{});
        },
    };
    std::visit(handlers, event);
}

void ReportDownloadBloc::onDownloadReport(const DownloadReportEvent &event)
{
    const QDateTime now = m_clock->now();
    const auto marked = m_recentUpdateTimes.constFind(event.reportId);
    // The end of the window is exclusive: with a window of 10,000 ms and a mark at 12:00:00, an
    // export started at 12:00:09 is delayed and one started at 12:00:10 is not. A report without a
    // mark is never delayed.
    const bool delay = marked != m_recentUpdateTimes.cend() &&
                       now < marked->addMSecs(m_intervals.recentUpdateWindow.count());
    auto entry = std::make_shared<ReportDownloadEntity>(event.reportId, event.name, event.type, event.url,
                                                        delay, now, m_fetchers(event.caseId, event.reportId),
                                                        m_clock, m_intervals);
    // The new entry is built and started before the old one is removed, so if either step throws,
    // the earlier export stays in the list and keeps running.
    entry->start();
    // One entry is kept per report and type: a second "pdf" of a report replaces the first, while
    // its "docx" is followed beside it. The old timers are stopped here because a removed entry
    // may still be shared elsewhere.
    m_downloads->removeIf([&](const std::shared_ptr<ReportDownloadEntity> &old) {
        if (old->reportId != event.reportId || old->downloadType != event.type)
            return false;
        old->stopTimers();
        return true;
    });
    m_downloads->append(std::move(entry));
    emit(loaded());
}

void ReportDownloadBloc::stopAll()
{
    // as_const keeps the loop from detaching the implicitly shared QList.
    for (const auto &entry : std::as_const(*m_downloads))
        entry->stopTimers();
}

ReportDownloadLoadedState ReportDownloadBloc::loaded(bool hidden, std::exception_ptr error)
{
    return ReportDownloadLoadedState{.downloads = m_downloads,
                                     .minimized = m_minimized,
                                     .hidden = hidden,
                                     .timestamp = m_clock->now(),
                                     .error = std::move(error),
                                     .serial = ++m_serial};
}

} // namespace vesparo
