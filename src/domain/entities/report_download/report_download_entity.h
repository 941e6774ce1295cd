#pragma once

#include "core/clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

// How an export is followed. Injected so that tests move a fake clock instead of waiting.
struct ReportDownloadIntervals {
    // The shown progress grows by one step per tick while the file is prepared.
    std::chrono::milliseconds progressTick{6000};
    // Period of the status checks once they have begun.
    std::chrono::milliseconds statusPeriod{5000};
    // The first check waits this long when the report was edited just before the export.
    std::chrono::milliseconds delayedFirstCheck{10000};
    // How recent an edit must be for that wait.
    std::chrono::milliseconds recentUpdateWindow{60000};
};

// Asks the service for the state of one export; nothing when the answer carries none. May throw.
using ReportStatusFetcher = std::function<QCoro::Task<std::optional<QString>>()>;

// One requested export of a report or of one of its sections, followed until the service has the file
// ready. Its status and progress change in place while it is listed; it is held through `shared_ptr`
// so that a status check in flight keeps it alive after it was dropped from the list.
class ReportDownloadEntity final : public std::enable_shared_from_this<ReportDownloadEntity> {
public:
    static constexpr double kProgressStep = 0.01;
    static constexpr double kMaxPreparingProgress = 0.99;

    ReportDownloadEntity(QString reportId, QString name, QString downloadType, QString downloadUrl,
                         bool shouldDelayStatusCheck, QDateTime createdTime,
                         ReportStatusFetcher statusFetcher, std::shared_ptr<Clock> clock,
                         ReportDownloadIntervals intervals = {});
    ~ReportDownloadEntity();
    ReportDownloadEntity(const ReportDownloadEntity &) = delete;
    ReportDownloadEntity &operator=(const ReportDownloadEntity &) = delete;

    QString reportId;
    QString name;
    QString downloadType; // "pdf", "docx" or "csv"
    QString downloadUrl;
    bool shouldDelayStatusCheck = false;
    QDateTime createdTime;

    const QString &status() const { return m_status; }
    double progress() const { return m_progress; }
    bool isReady() const { return m_status == u"ready"; }
    // Whether a timer or a waiting first check is still running for it.
    bool isRunning() const;

    // Starts the progress ticks, then the status checks (at once, or after the delay).
    void start();
    // Ends every timer and a first check still waiting; no check begins after this.
    void stopTimers();

    // Equal when the report, name, type, address and delay flag are; time, status and progress aside.
    bool operator==(const ReportDownloadEntity &other) const;
    QString toString() const; // the address with its query hidden

private:
    void beginChecks();
    void checkNow();
    static QCoro::Task<> runCheck(std::shared_ptr<ReportDownloadEntity> self);

    ReportStatusFetcher m_fetch;
    std::shared_ptr<Clock> m_clock;
    ReportDownloadIntervals m_intervals;
    std::unique_ptr<ClockTimer> m_progressTimer;
    std::unique_ptr<ClockTimer> m_firstCheckTimer;
    std::unique_ptr<ClockTimer> m_statusTimer;
    // Parent of the connections to the timers and to the queued first check.
    std::unique_ptr<QObject> m_context;
    QString m_status;
    double m_progress = 0;
    bool m_stopped = false;
    bool m_checking = false;
};

size_t qHash(const ReportDownloadEntity &entity, size_t seed = 0);

} // namespace vesparo
