#pragma once

#include "core/clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AccountApi;

// Asks the service whether a phone number belongs to a registered user, cheaply and boundedly: each
// answer (negative ones too) is remembered for 600 s, and one number is asked about at most five times in
// a rolling hour. Numbers are keys exactly as typed.
class PhoneValidationService {
public:
    static constexpr int kMaxRequestsPerHour = 5;
    static constexpr qint64 kCacheSeconds = 600;
    static constexpr qint64 kWindowSeconds = 3600;

    explicit PhoneValidationService(std::shared_ptr<AccountApi> api,
                                    std::shared_ptr<Clock> clock = Clock::system());

    // Completes when the number is registered; throws "Mobile number is not registered",
    // "Too many validation attempts. Please try again later." or the HTTP client's error.
    QCoro::Task<> ensurePhoneNumberValid(QString phoneNumber);

private:
    struct ValidationCache {
        bool isValid = false;
        QDateTime checkedAt;
    };

    void cleanupExpiredEntries();
    void checkRateLimit(const QString &phoneNumber) const;
    void recordRequest(const QString &phoneNumber);

    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<AccountApi> m_api;
    QHash<QString, ValidationCache> m_cache;
    QHash<QString, QList<QDateTime>> m_requestTimes;
};

} // namespace vesparo
