#pragma once

#include "bloc/report_download/report_download_event.h"
#include "bloc/report_download/report_download_state.h"
#include "core/bloc.h"
#include "core/clock.h"
#include "domain/entities/report_download/report_download_entity.h"

#include <QHash>

#include <functional>
#include <memory>

namespace vesparo {

class FirebaseProvider;
class ReportApi;

// The application-wide tracker of exports. Each export is polled for its status until the service says
// the file is ready; its progress grows meanwhile. Entries change in place without an emission: the
// download window asks for a fresh state while something is being prepared. Events are handled
// concurrently, none waits. Never closed; sign-out (`ClearAllDownloadsEvent`) stops and forgets all.
class ReportDownloadBloc final
    : public Bloc<report_download::ReportDownloadEvent, report_download::ReportDownloadState> {
public:
    // Makes the status fetcher of one export.
    using FetcherFactory = std::function<ReportStatusFetcher(const QString &caseId, const QString &reportId)>;

    // Over the gateway, for the signed-in user; a check made while nobody is signed in fails.
    ReportDownloadBloc(std::shared_ptr<ReportApi> api, std::shared_ptr<FirebaseProvider> firebase,
                       std::shared_ptr<Clock> clock = Clock::system(),
                       ReportDownloadIntervals intervals = {});
    explicit ReportDownloadBloc(FetcherFactory fetchers, std::shared_ptr<Clock> clock = Clock::system(),
                                ReportDownloadIntervals intervals = {});
    ~ReportDownloadBloc() override;

    const report_download::ReportDownloads &downloads() const { return *m_downloads; }
    bool minimized() const { return m_minimized; }

protected:
    QCoro::Task<> onEvent(report_download::ReportDownloadEvent event) override;

private:
    void handle(const report_download::ReportDownloadEvent &event);
    void onDownloadReport(const report_download::DownloadReportEvent &event);
    void stopAll();
    report_download::ReportDownloadLoadedState loaded(bool hidden = false,
                                                      std::exception_ptr error = nullptr);

    FetcherFactory m_fetchers;
    std::shared_ptr<Clock> m_clock;
    ReportDownloadIntervals m_intervals;
    std::shared_ptr<report_download::ReportDownloads> m_downloads;
    bool m_minimized = false;
    QHash<QString, QDateTime> m_recentUpdateTimes;
    quint64 m_serial = 0;
};

} // namespace vesparo
