#include "data/repositories/signup_repository.h"

#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/account_api.h"
#include "data/datasources/remote/api/signup_api.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"

namespace vesparo {

SignupRepository::SignupRepository(std::shared_ptr<SignupApi> signup, std::shared_ptr<AccountApi> accounts,
                                   std::shared_ptr<SharedPreferencesProvider> preferences)
    : m_signup(std::move(signup))
    , m_accounts(std::move(accounts))
    , m_preferences(std::move(preferences))
{}

SignupRepository::~SignupRepository() = default;

std::optional<QString> SignupRepository::getLocalProfileId() const
{
    auto id = m_preferences->getLocalProfileId();
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<> SignupRepository::storeLocalProfileId(QString profileId)
{
    auto preferences = m_preferences;
    co_await preferences->setLocalProfileId(std::move(profileId));
}

QCoro::Task<> SignupRepository::removeLocalProfileId()
{
    auto preferences = m_preferences;
    co_await preferences->removeLocalProfileId();
}

QCoro::Task<std::optional<SignupProfilePayload>> SignupRepository::getSignupProfile(QString profileId)
{
    auto api = m_signup;
    const auto answer = co_await api->getSignupProfile(std::move(profileId));
    co_return answer.profile;
}

QCoro::Task<std::optional<SignupProfilePayload>>
SignupRepository::upsertSignupProfile(SignupProfilePayload payload)
{
    auto api = m_signup;
    const std::optional<QString> id = payload.id;
    if (!id) {
        const auto created = co_await api->createSignupProfile(std::move(payload));
        co_return created.profile;
    }
    const auto updated = co_await api->updateSignupProfile(*id, std::move(payload));
    co_return updated.profile;
}

QCoro::Task<> SignupRepository::sendSignupEmailVerificationCode(QString email, QString profileId)
{
    auto api = m_signup;
    SendEmailVerificationCodeRequest request{std::move(email)};
    co_await api->sendSignupEmailVerificationCode(std::move(profileId), std::move(request));
}

QCoro::Task<> SignupRepository::verifySignupEmail(QString code, QString email, QString profileId)
{
    auto api = m_signup;
    VerifyEmailRequest request{std::move(email), std::move(code)};
    co_await api->verifySignupEmail(std::move(profileId), std::move(request));
}

QCoro::Task<bool> SignupRepository::isPhoneNumberRegistered(QString phoneNumber)
{
    auto accounts = m_accounts;
    const auto answer = co_await accounts->checkPhoneNumberValid(std::move(phoneNumber));
    co_return answer.valid.value_or(false);
}

QCoro::Task<ImportUserProfileResponse> SignupRepository::importUserProfile(QString profileId, QString userId)
{
    auto api = m_signup;
    auto answer = co_await api->importUserProfile(std::move(profileId), std::move(userId));
    co_return answer;
}

} // namespace vesparo
