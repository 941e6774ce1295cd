/*
 * Follows one export by polling its status while a separate timer moves an estimated progress.
 * start() leads to beginChecks(), directly queued or after a delay, then checkNow() runs at once
 * and on each period, and runCheck() stores the answer until it is "ready". The entry must already
 * be owned by a shared_ptr when a check begins, since checkNow() calls shared_from_this(). Once
 * m_stopped is set nothing clears it, so a stopped entry can't be started again.
 */
#include "domain/entities/report_download/report_download_entity.h"

#include "core/text_form.h"

#include <QHash>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {

ReportDownloadEntity::ReportDownloadEntity(QString reportId_, QString name_, QString downloadType_,
                                           QString downloadUrl_, bool shouldDelayStatusCheck_,
                                           QDateTime createdTime_, ReportStatusFetcher statusFetcher,
                                           std::shared_ptr<Clock> clock, ReportDownloadIntervals intervals)
    : reportId(std::move(reportId_))
    , name(std::move(name_))
    , downloadType(std::move(downloadType_))
    , downloadUrl(std::move(downloadUrl_))
    , shouldDelayStatusCheck(shouldDelayStatusCheck_)
    , createdTime(std::move(createdTime_))
    , m_fetch(std::move(statusFetcher))
    , m_clock(std::move(clock))
    , m_intervals(intervals)
    , m_context(std::make_unique<QObject>())
{}

// m_context is declared after the timers and so destroyed before them. That cuts the connections
// and drops a queued first check, whose lambdas hold a bare `this`.
ReportDownloadEntity::~ReportDownloadEntity() = default;

// A queued first check is not a timer, but the progress timer is already active by then, so the
// entry counts as running.
bool ReportDownloadEntity::isRunning() const
{
    const auto active = [](const std::unique_ptr<ClockTimer> &t) { return t && t->isActive(); };
    return !m_stopped && (active(m_progressTimer) || active(m_firstCheckTimer) || active(m_statusTimer));
}

void ReportDownloadEntity::start()
{
    if (m_stopped)
        return;
    m_progressTimer = m_clock->createTimer();
    QObject::connect(m_progressTimer.get(), &ClockTimer::timeout, m_context.get(), [this] {
        if (isReady())
            return;
        // An estimate only: with the default 6-second tick it reaches 0.99 after about 99 ticks,
        // nearly ten minutes, and waits there. Only a "ready" answer sets it to 1.
        m_progress = std::min(m_progress + kProgressStep, kMaxPreparingProgress);
    });
    m_progressTimer->start(m_intervals.progressTick, false);

    if (shouldDelayStatusCheck) {
        m_firstCheckTimer = m_clock->createTimer();
        QObject::connect(m_firstCheckTimer.get(), &ClockTimer::timeout, m_context.get(),
                         [this] { beginChecks(); });
        m_firstCheckTimer->start(m_intervals.delayedFirstCheck, true);
    } else {
        // On the next turn of the event loop, so that whoever made the entry has listed it first.
        QMetaObject::invokeMethod(
            m_context.get(),
            [this] {
                if (!m_stopped)
                    beginChecks();
            },
            Qt::QueuedConnection);
    }
}

void ReportDownloadEntity::beginChecks()
{
    if (m_stopped)
        return;
    m_statusTimer = m_clock->createTimer();
    QObject::connect(m_statusTimer.get(), &ClockTimer::timeout, m_context.get(), [this] { checkNow(); });
    // The timer fires first after a full period, hence the direct check below: with the defaults,
    // checks fall at 0, 5 and 10 seconds.
    m_statusTimer->start(m_intervals.statusPeriod, false);
    checkNow();
}

void ReportDownloadEntity::checkNow()
{
    // A check still waiting for its answer is not doubled: a slow service would otherwise pile up a
    // request every period for as long as it stays slow.
    if (m_stopped || m_checking || !m_fetch)
        return;
    // Set before the call, because the coroutine runs at once up to its first suspension and may
    // even finish there; setting it afterwards could leave it true for good.
    m_checking = true;
    runCheck(shared_from_this());
}

// Static with an owning parameter: the coroutine frame holds `self` across the wait, so the
// members it touches afterwards still exist.
QCoro::Task<> ReportDownloadEntity::runCheck(std::shared_ptr<ReportDownloadEntity> self)
{
    try {
        auto pending = self->m_fetch();
        const std::optional<QString> status = co_await std::move(pending);
        // No status leaves the old one in place; one other than "ready" is stored and polling goes
        // on.
        if (status) {
            self->m_status = *status;
            if (self->isReady()) {
                self->m_progress = 1;
                self->stopTimers();
            }
        }
    } catch (...) {
        // The next tick asks again; the entry keeps what it had.
    }
    // Reached after success and after an exception alike; left set, it would block every later
    // check.
    self->m_checking = false;
}

// Timers not yet created are null and skipped. A check in flight is not cancelled and may still
// store its status.
void ReportDownloadEntity::stopTimers()
{
    m_stopped = true;
    for (auto *timer : {m_progressTimer.get(), m_firstCheckTimer.get(), m_statusTimer.get()}) {
        if (timer)
            timer->stop();
    }
}

bool ReportDownloadEntity::operator==(const ReportDownloadEntity &other) const
{
    return reportId == other.reportId && name == other.name && downloadType == other.downloadType &&
           downloadUrl == other.downloadUrl && shouldDelayStatusCheck == other.shouldDelayStatusCheck;
}

QString ReportDownloadEntity::toString() const
{
    return textForm(u"ReportDownloadEntity", {{u"reportId", reportId},
                                              {u"name", name},
                                              {u"downloadType", downloadType},
                                              {u"downloadUrl", maskedQuery(downloadUrl)},
                                              {u"shouldDelayStatusCheck", textOf(shouldDelayStatusCheck)},
                                              {u"createdTime", createdTime.toString(Qt::ISODateWithMs)}});
}

// Uses the five members operator== compares, so status and progress can change without moving the
// hash.
size_t qHash(const ReportDownloadEntity &e, size_t seed)
{
    return seed ^ qHash(e.reportId) ^ qHash(e.name) ^ qHash(e.downloadType) ^ qHash(e.downloadUrl) ^
           std::hash<bool>{}(e.shouldDelayStatusCheck);
}

} // namespace vesparo
