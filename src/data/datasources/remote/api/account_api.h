/*
 * Declares the account operations as an abstract interface whose calls return tasks to be awaited.
 * `ApiProvider` joins it with the other feature interfaces, and `ApiProviderImpl` overrides its
 * methods. The request and response records are only named here, so a caller must include the
 * definitions of those it passes or reads.
 */
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

struct AcquireEmailRequest;
struct CheckPhoneNumberValidResponse;
struct GeneralResponse;
struct GetShareLinkInfoByTokenResponse;
struct GetSignupProfileResponse;
struct GetUserModulesResponse;
struct GetUserSettingsResponse;
struct RecordUserEventRequest;
struct SendEmailVerificationCodeRequest;
struct UpdateUserSettingsRequest;
struct VerifyEmailRequest;

// The signed-in user's account: the phone number check before sign-in, the account record, profile and
// modules, the e-mail address and its verification, invitation links and usage events.
class AccountApi {
public:
    virtual ~AccountApi() = default;

    // Takes no user id, since it is asked before anyone is signed in.
    virtual QCoro::Task<CheckPhoneNumberValidResponse> checkPhoneNumberValid(QString phoneNumber) = 0;
    // An empty task carries no reply: awaiting it either completes or throws.
    virtual QCoro::Task<> recordUserEvent(RecordUserEventRequest request) = 0;
    virtual QCoro::Task<> acquireEmail(AcquireEmailRequest request, QString userId) = 0;
    virtual QCoro::Task<GetShareLinkInfoByTokenResponse> getShareLinkInfoByToken(QString token) = 0;
    // The user id comes first here but last in `sendEmailVerificationCode`.
    virtual QCoro::Task<GeneralResponse> verifyEmail(QString userId, VerifyEmailRequest request) = 0;
    virtual QCoro::Task<GeneralResponse> sendEmailVerificationCode(SendEmailVerificationCodeRequest request,
                                                                   QString userId) = 0;
    virtual QCoro::Task<GetUserSettingsResponse> updateUserSettings(UpdateUserSettingsRequest request,
                                                                    QString userId) = 0;
    virtual QCoro::Task<GetUserModulesResponse> getUserModules(QString userId) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> getUserProfile(QString userId) = 0;
    virtual QCoro::Task<GetUserSettingsResponse> getUserSettings(QString userId) = 0;
};

} // namespace vesparo
