/*
 * Forwards sign-in, sign-out and analytics calls to the identity client, and phone number checks
 * to a separate service. It keeps no session of its own: the user id is read from the identity
 * client on each call. Errors thrown by either collaborator pass through to whoever awaits the
 * task.
 */
#include "data/repositories/auth_repository.h"

#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/datasources/remote/firebase/session_events.h"
#include "data/repositories/signed_in_user.h"
#include "data/services/phone_validation_service.h"

using namespace Qt::StringLiterals;

namespace vesparo {

// Both pointers are dereferenced later without a check, so neither may be null.
AuthRepository::AuthRepository(std::shared_ptr<FirebaseProvider> identity,
                               std::shared_ptr<PhoneValidationService> phoneValidation)
    : m_identity(std::move(identity))
    , m_phoneValidation(std::move(phoneValidation))
{}

std::optional<QString> AuthRepository::getCurrentUserId() const { return signedInUserId(*m_identity); }

// Follows from the user id alone, so the two answers cannot disagree on the same state.
bool AuthRepository::isLoggedIn() const { return getCurrentUserId().has_value(); }

QCoro::Task<> AuthRepository::ensurePhoneNumberValid(QString phoneNumber)
{
    co_await m_phoneValidation->ensurePhoneNumberValid(std::move(phoneNumber));
}

QCoro::Task<QString> AuthRepository::sendPhoneVerificationCodeRest(QString phoneNumber)
{
    const QString sessionInfo = co_await m_identity->sendPhoneVerificationCode(phoneNumber);
    co_return sessionInfo;
}

QCoro::Task<bool> AuthRepository::signInWithPhoneNumberRest(QString smsCode, QString sessionInfo)
{
    const auto session = co_await m_identity->signInWithPhoneNumberRest(smsCode, sessionInfo);
    co_return session.has_value();
}

// A QCoro task starts running when called, not when awaited, which is why the identity client's
// logout has already begun when the caller receives the task.
QCoro::Task<> AuthRepository::logout() { co_await m_identity->logout(); }

QCoro::Task<> AuthRepository::setAnalyticsUser()
{
    m_identity->logEvent(u"analytics user set"_s);
    // Nothing is awaited here, so this statement is what makes the function a coroutine and
    // produces its finished task.
    co_return;
}

QMetaObject::Connection AuthRepository::onSessionExpired(const QObject *context,
                                                         std::function<void()> slot) const
{
    // The sender is the identity client's event object, not this repository. Qt drops the
    // connection when `context` is destroyed; the returned handle lets a caller end it sooner.
    return QObject::connect(m_identity->events(), &SessionEvents::sessionExpired, context, std::move(slot));
}

QCoro::Task<> AuthRepository::clearAnalyticsUser()
{
    m_identity->logEvent(u"analytics user cleared"_s);
    co_return;
}

} // namespace vesparo
