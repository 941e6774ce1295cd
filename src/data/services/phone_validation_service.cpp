#include "data/services/phone_validation_service.h"

#include "core/message_error.h"
#include "data/datasources/remote/api/account_api.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
const QString kNotRegistered = u"Mobile number is not registered"_s;
const QString kTooMany = u"Too many validation attempts. Please try again later."_s;
} // namespace

PhoneValidationService::PhoneValidationService(std::shared_ptr<AccountApi> api, std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
    , m_api(std::move(api))
{}

void PhoneValidationService::cleanupExpiredEntries()
{
    const QDateTime now = m_clock->now();
    m_cache.removeIf([&](const auto &entry) { return now > entry.value().checkedAt.addSecs(kCacheSeconds); });
    const QDateTime windowStart = now.addSecs(-kWindowSeconds);
    for (auto &times : m_requestTimes)
        times.removeIf([&](const QDateTime &t) { return t < windowStart; });
    m_requestTimes.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
}

void PhoneValidationService::checkRateLimit(const QString &phoneNumber) const
{
    const auto it = m_requestTimes.constFind(phoneNumber);
    if (it == m_requestTimes.constEnd())
        return;
    const QDateTime windowStart = m_clock->now().addSecs(-kWindowSeconds);
    const auto recent =
        std::count_if(it->begin(), it->end(), [&](const QDateTime &t) { return t > windowStart; });
    if (recent >= kMaxRequestsPerHour)
        throw MessageError(kTooMany);
}

void PhoneValidationService::recordRequest(const QString &phoneNumber)
{
    m_requestTimes[phoneNumber].append(m_clock->now());
}

QCoro::Task<> PhoneValidationService::ensurePhoneNumberValid(QString phoneNumber)
{
    cleanupExpiredEntries();
    checkRateLimit(phoneNumber);
    if (const auto cached = m_cache.constFind(phoneNumber); cached != m_cache.constEnd()) {
        if (!cached->isValid)
            throw MessageError(kNotRegistered);
        co_return;
    }
    recordRequest(phoneNumber);
    const auto response = co_await m_api->checkPhoneNumberValid(phoneNumber);
    const bool valid = response.valid.value_or(false);
    m_cache.insert(phoneNumber, ValidationCache{valid, m_clock->now()});
    if (!valid)
        throw MessageError(kNotRegistered);
}

} // namespace vesparo
