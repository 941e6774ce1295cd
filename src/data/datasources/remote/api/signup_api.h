/*
 * Sets out the steps of signing up, linked by the profile id rather than by a user. A profile is
 * created first, then updated, read and verified under its id; importUserProfile joins it to a
 * user.
 */
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

struct GeneralResponse;
struct GetSignupProfileResponse;
struct ImportUserProfileResponse;
struct SendEmailVerificationCodeRequest;
struct SignupProfilePayload;
struct VerifyEmailRequest;

// The sign-up profile of a visitor who has no account yet, and its import into a new account.
class SignupApi {
public:
    virtual ~SignupApi() = default;

    // The one call here that needs a user id, so the account must exist before it.
    virtual QCoro::Task<ImportUserProfileResponse> importUserProfile(QString profileId, QString userId) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> createSignupProfile(SignupProfilePayload payload) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> updateSignupProfile(QString profileId,
                                                                      SignupProfilePayload payload) = 0;
    // Confirms a code, so sendSignupEmailVerificationCode has to have run for the same profile
    // before.
    virtual QCoro::Task<GeneralResponse> verifySignupEmail(QString profileId, VerifyEmailRequest request) = 0;
    virtual QCoro::Task<GeneralResponse>
    sendSignupEmailVerificationCode(QString profileId, SendEmailVerificationCodeRequest request) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> getSignupProfile(QString profileId) = 0;
};

} // namespace vesparo
