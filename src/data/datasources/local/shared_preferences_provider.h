#pragma once

#include "core/clock.h"
#include "data/datasources/local/utm_parameters.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QSettings;

namespace vesparo {

class LogService;

// The plain preferences store. Loaded once when created; reads are immediate. Writes go to the loaded
// copy at once and reach the disk on their own; `reload` re-reads what is on disk.
class SharedPreferencesProvider {
public:
    // The platform's store for this application.
    explicit SharedPreferencesProvider(std::shared_ptr<LogService> log);
    // A given store, the log for values that cannot be read, and the clock for every "now".
    SharedPreferencesProvider(std::unique_ptr<QSettings> settings, std::shared_ptr<LogService> log,
                              std::shared_ptr<Clock> clock);
    ~SharedPreferencesProvider();

    QCoro::Task<> setLocalProfileId(QString profileId);
    std::optional<QString> getLocalProfileId() const;
    // Once the profile belongs to an account, the next person to sign up here must not resume it.
    QCoro::Task<> removeLocalProfileId();

    QCoro::Task<> setMutedUpdateNotificationBuildNumber(qint64 buildNumber);
    qint64 mutedUpdateNotificationBuildNumber() const; // 0 when absent

    QCoro::Task<> reload();

    // Set on sign-out before the stored session is deleted, and cleared by the next sign-in: start-up
    // honours it, so a session the secure store failed to remove never signs anyone in again. It holds
    // nothing secret. Setting it writes through to disk and fails with `std::runtime_error` when the
    // disk does not take it.
    void markSignedOut();
    bool isMarkedSignedOut() const;
    void clearSignedOutMark();

    // Now plus 30 days.
    QCoro::Task<> setNextReferralPopupTime();
    // Absent when missing; a stored text that does not parse is logged and reads as absent too.
    std::optional<QDateTime> getNextReferralPopupTime() const;

    // Writes the present, non-empty values of the five campaign keys and always renews the timestamp.
    QCoro::Task<> setUtmParameters(UtmParameters parameters);
    // The stored values, or nothing once the timestamp is more than 90 whole days old (or unreadable).
    UtmParameters getUtmParameters() const;

    std::optional<QString> getUtmSource() const;
    std::optional<QString> getUtmMedium() const;
    std::optional<QString> getUtmCampaign() const;
    std::optional<QString> getUtmTerm() const;
    std::optional<QString> getUtmContent() const;
    std::optional<QDateTime> getUtmTimestamp() const;

    // Each writes only a present, non-empty value.
    QCoro::Task<> setUtmSource(std::optional<QString> value);
    QCoro::Task<> setUtmMedium(std::optional<QString> value);
    QCoro::Task<> setUtmCampaign(std::optional<QString> value);
    QCoro::Task<> setUtmTerm(std::optional<QString> value);
    QCoro::Task<> setUtmContent(std::optional<QString> value);
    QCoro::Task<> setUtmTimestamp(QDateTime timestamp);

private:
    std::optional<QString> text(const QString &key) const;
    void setText(const QString &key, const std::optional<QString> &value);

    std::unique_ptr<QSettings> m_settings;
    std::shared_ptr<LogService> m_log;
    std::shared_ptr<Clock> m_clock;
};

} // namespace vesparo
