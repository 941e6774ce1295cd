#pragma once

#include <QMetaObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace vesparo {

class FirebaseProvider;
class PhoneValidationService;

// A stateless facade over the identity client and the phone number check. `getCurrentUserId` is how
// every subsystem learns the signed-in user's id.
class AuthRepository {
public:
    AuthRepository(std::shared_ptr<FirebaseProvider> identity,
                   std::shared_ptr<PhoneValidationService> phoneValidation);
    virtual ~AuthRepository() = default;

    // The held session's user id; absent when nobody is signed in. No network call.
    virtual std::optional<QString> getCurrentUserId() const;
    virtual bool isLoggedIn() const;

    virtual QCoro::Task<> ensurePhoneNumberValid(QString phoneNumber);
    // The handle of the code that was sent.
    virtual QCoro::Task<QString> sendPhoneVerificationCodeRest(QString phoneNumber);
    // True when a session came back (and was stored), false when the answer had no body.
    virtual QCoro::Task<bool> signInWithPhoneNumberRest(QString smsCode, QString sessionInfo);
    // Forgets the session here and in the secure store; no server is called. The session has left memory
    // by the time this returns its task, before the store is touched; the task fails with a text for the
    // user when the store cannot remove the stored session.
    virtual QCoro::Task<> logout();
    virtual QCoro::Task<> setAnalyticsUser();
    virtual QCoro::Task<> clearAnalyticsUser();
    // Calls `slot` (within `context`'s lifetime) each time the identity service refuses the held session
    // for good; the session is already forgotten then.
    virtual QMetaObject::Connection onSessionExpired(const QObject *context,
                                                     std::function<void()> slot) const;

private:
    std::shared_ptr<FirebaseProvider> m_identity;
    std::shared_ptr<PhoneValidationService> m_phoneValidation;
};

} // namespace vesparo
