#include "data/repositories/auth_repository.h"

#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/datasources/remote/firebase/session_events.h"
#include "data/services/phone_validation_service.h"
#include "di/locator.h"

using namespace Qt::StringLiterals;

namespace vesparo {

std::optional<QString> AuthRepository::getCurrentUserId() const
{
    const auto provider = Locator::tryGet<FirebaseProvider>();
    if (!provider || !provider->authInfo() || provider->authInfo()->localId.isEmpty())
        return std::nullopt;
    return provider->authInfo()->localId;
}

bool AuthRepository::isLoggedIn() const { return getCurrentUserId().has_value(); }

QCoro::Task<> AuthRepository::ensurePhoneNumberValid(QString phoneNumber)
{
    co_await Locator::get<PhoneValidationService>()->ensurePhoneNumberValid(std::move(phoneNumber));
}

QCoro::Task<QString> AuthRepository::sendPhoneVerificationCodeRest(QString phoneNumber)
{
    const QString sessionInfo =
        co_await Locator::get<FirebaseProvider>()->sendPhoneVerificationCode(phoneNumber);
    co_return sessionInfo;
}

QCoro::Task<bool> AuthRepository::signInWithPhoneNumberRest(QString smsCode, QString sessionInfo)
{
    const auto session =
        co_await Locator::get<FirebaseProvider>()->signInWithPhoneNumberRest(smsCode, sessionInfo);
    co_return session.has_value();
}

QCoro::Task<> AuthRepository::logout() { co_await Locator::get<FirebaseProvider>()->logout(); }

QCoro::Task<> AuthRepository::setAnalyticsUser()
{
    if (auto provider = Locator::tryGet<FirebaseProvider>())
        provider->logEvent(u"analytics user set"_s);
    co_return;
}

QMetaObject::Connection AuthRepository::onSessionExpired(const QObject *context,
                                                         std::function<void()> slot) const
{
    const auto provider = Locator::tryGet<FirebaseProvider>();
    if (!provider)
        return {};
    return QObject::connect(provider->events(), &SessionEvents::sessionExpired, context, std::move(slot));
}

QCoro::Task<> AuthRepository::clearAnalyticsUser()
{
    if (auto provider = Locator::tryGet<FirebaseProvider>())
        provider->logEvent(u"analytics user cleared"_s);
    co_return;
}

} // namespace vesparo
