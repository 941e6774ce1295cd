/*
 * Sends the sign-up requests: a method joins its ids into a path under signup/, awaits httpPost or
 * httpGet, and passes the reply to a parse helper with its own name as a text label. Arguments
 * arrive by value because a coroutine can outlive its caller's temporaries while it waits for the
 * network. Four of the calls parse the reply directly; the two email calls use parseUnlessFailed,
 * which also receives a message text.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// Sign-up

QCoro::Task<ImportUserProfileResponse> ApiProviderImpl::importUserProfile(QString profileId, QString userId)
{
    // The one path here that names both the user and the profile. The two ids are the whole input,
    // so the body is an empty map.
    const auto reply = co_await httpPost(
        u"signup/"_s + users(userId) + u"/profile/"_s + seg(profileId) + u"/import"_s, JsonMap{});
    co_return parse<ImportUserProfileResponse>(reply, "importUserProfile");
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::createSignupProfile(SignupProfilePayload payload)
{
    const auto reply = co_await httpPost(u"signup/profile"_s, payload.toMap());
    co_return parse<GetSignupProfileResponse>(reply, "createSignupProfile");
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::updateSignupProfile(QString profileId,
                                                                           SignupProfilePayload payload)
{
    // Still a POST, as on creation: the id segment at the end is what ties the payload to an
    // existing profile.
    const auto reply = co_await httpPost(u"signup/profile/"_s + seg(profileId), payload.toMap());
    co_return parse<GetSignupProfileResponse>(reply, "updateSignupProfile");
}

QCoro::Task<GeneralResponse> ApiProviderImpl::verifySignupEmail(QString profileId, VerifyEmailRequest request)
{
    const auto reply = co_await httpPost(
        u"signup/profile/"_s + seg(profileId) + u"/email/verification/confirm"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "verifySignupEmail", u"Verification failed"_s);
}

QCoro::Task<GeneralResponse>
ApiProviderImpl::sendSignupEmailVerificationCode(QString profileId, SendEmailVerificationCodeRequest request)
{
    // verifySignupEmail posts to this same path with /confirm added, so the two have to change
    // together.
    const auto reply =
        co_await httpPost(u"signup/profile/"_s + seg(profileId) + u"/email/verification"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "sendSignupEmailVerificationCode",
                                                 u"The verification email cannot be sent"_s);
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::getSignupProfile(QString profileId)
{
    const auto reply = co_await httpGet(u"signup/profile/"_s + seg(profileId));
    co_return parse<GetSignupProfileResponse>(reply, "getSignupProfile");
}

} // namespace vesparo
