#pragma once

#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class AccountApi;
class SharedPreferencesProvider;
class SignupApi;

// The sign-up wizard's access to the service and to the profile id kept on this machine. Holds nothing
// of its own. The calls run before or during the sign-in, so they take their ids from the caller rather
// than from the session.
class SignupRepository {
public:
    // `accounts` answers the phone number check.
    SignupRepository(std::shared_ptr<SignupApi> signup, std::shared_ptr<AccountApi> accounts,
                     std::shared_ptr<SharedPreferencesProvider> preferences);
    virtual ~SignupRepository();

    // The profile this machine is filling in; absent when none was started (or the last one was imported).
    virtual std::optional<QString> getLocalProfileId() const;
    virtual QCoro::Task<> storeLocalProfileId(QString profileId);
    virtual QCoro::Task<> removeLocalProfileId();

    // The profile of the service's answer; absent when the answer holds none.
    virtual QCoro::Task<std::optional<SignupProfilePayload>> getSignupProfile(QString profileId);
    // Creates the profile when the payload has no id, updates that profile otherwise.
    virtual QCoro::Task<std::optional<SignupProfilePayload>>
    upsertSignupProfile(SignupProfilePayload payload);

    // A refusal fails with "The verification email cannot be sent".
    virtual QCoro::Task<> sendSignupEmailVerificationCode(QString email, QString profileId);
    // A refusal fails with "Verification failed".
    virtual QCoro::Task<> verifySignupEmail(QString code, QString email, QString profileId);

    // Whether the number already belongs to an account. Asked fresh every time: no cache, no rate limit.
    virtual QCoro::Task<bool> isPhoneNumberRegistered(QString phoneNumber);
    virtual QCoro::Task<ImportUserProfileResponse> importUserProfile(QString profileId, QString userId);

private:
    std::shared_ptr<SignupApi> m_signup;
    std::shared_ptr<AccountApi> m_accounts;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
};

} // namespace vesparo
