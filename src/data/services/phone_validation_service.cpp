#include "data/services/phone_validation_service.h"

#include "core/message_error.h"
#include "data/datasources/remote/api/account_api.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/services/dio_exception.h"
#include "data/services/error_handling_service.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
const QString kNotRegistered = u"Mobile number is not registered"_s;
const QString kTooMany = u"Too many validation attempts. Please try again later."_s;

// Whether a failed check says the number is unknown: in its user text, or in the reason phrase or body
// of the service's error reply (which the user text may not show when a reason phrase is present).
bool saysNotRegistered(const std::exception_ptr &failure)
{
    if (ErrorHandlingService().getErrorMsg(failure).contains(kNotRegistered))
        return true;
    try {
        std::rethrow_exception(failure);
    } catch (const DioException &e) {
        const auto &reply = e.response();
        return reply && (reply->statusMessage.contains(kNotRegistered) ||
                         QString::fromUtf8(reply->rawBody).contains(kNotRegistered));
    } catch (...) {
    }
    return false;
}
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
    std::exception_ptr failure;
    try {
        const auto response = co_await m_api->checkPhoneNumberValid(phoneNumber);
        const bool valid = response.valid.value_or(false);
        m_cache.insert(phoneNumber, ValidationCache{valid, m_clock->now()});
        if (!valid)
            throw MessageError(kNotRegistered);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // A refusal that comes as an error reply is an answer too: a mistyped number retried at once must
    // not reach the service again and use up the hour's attempts.
    if (saysNotRegistered(failure))
        m_cache.insert(phoneNumber, ValidationCache{false, m_clock->now()});
    std::rethrow_exception(failure);
}

} // namespace vesparo
