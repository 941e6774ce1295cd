/*
 * Turns account calls into single HTTP requests and their JSON replies into response models. Each
 * method is a coroutine that builds a path, awaits httpGet or httpPost, and then decodes the
 * reply, checks it for failure or drops it. Methods that take a userId start the path with
 * users(userId); the others use a fixed path and pass kApiNoJwt or kGoApi. Parameters are taken by
 * value, so they live in the coroutine frame and stay valid while the request is pending.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/request/acquire_email_request/acquire_email_request.h"
#include "data/models/request/record_user_event_request/record_user_event_request.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/update_user_settings_request/update_user_settings_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// Account

QCoro::Task<CheckPhoneNumberValidResponse> ApiProviderImpl::checkPhoneNumberValid(QString phoneNumber)
{
    // The path holds no user id, so the caller needs none. The number is free text from the caller
    // and goes through seg before it joins the path.
    const auto reply = co_await httpGet(u"users/validate/"_s + seg(phoneNumber), kApiNoJwt);
    co_return parse<CheckPhoneNumberValidResponse>(reply, "checkPhoneNumberValid");
}

// The reply is awaited but not read. The task ends after the post has finished, and an exception
// thrown by httpPost still reaches whoever awaits it.
QCoro::Task<> ApiProviderImpl::recordUserEvent(RecordUserEventRequest request)
{
    co_await httpPost(u"track/event"_s, request.toMap(), kGoApi);
}

// An array, string or null reply skips the check and the task completes normally.
QCoro::Task<> ApiProviderImpl::acquireEmail(AcquireEmailRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/invitations/acquire"_s, request.toMap());
    // Only the status is read: any other 2xx body is a success.
    if (reply.isObject())
        throwIfFailed(reply.toObject(), u"Failed to acquire email"_s);
}

QCoro::Task<GetShareLinkInfoByTokenResponse> ApiProviderImpl::getShareLinkInfoByToken(QString token)
{
    // The token alone identifies the invitation, so there is no users() prefix here either.
    const auto reply = co_await httpGet(u"invitation/token/"_s + seg(token), kApiNoJwt);
    co_return parse<GetShareLinkInfoByTokenResponse>(reply, "getShareLinkInfoByToken");
}

QCoro::Task<GeneralResponse> ApiProviderImpl::verifyEmail(QString userId, VerifyEmailRequest request)
{
    const auto reply = co_await httpPost(users(userId) + u"/email/verification/confirm"_s, request.toMap());
    // parseUnlessFailed also takes the message for the failure case, which plain parse does not.
    co_return parseUnlessFailed<GeneralResponse>(reply, "verifyEmail", u"Verification failed"_s);
}

// Posts to the parent of the path verifyEmail uses: /email/verification here,
// /email/verification/confirm there.
QCoro::Task<GeneralResponse>
ApiProviderImpl::sendEmailVerificationCode(SendEmailVerificationCodeRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/email/verification"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "sendEmailVerificationCode",
                                                 u"The verification email cannot be sent"_s);
}

QCoro::Task<GetUserSettingsResponse> ApiProviderImpl::updateUserSettings(UpdateUserSettingsRequest request,
                                                                         QString userId)
{
    // Written at "settings", read at "setting".
    const auto reply = co_await httpPost(users(userId) + u"/settings"_s, request.toMap());
    // The reply is read into the type getUserSettings returns, so a caller can take the settings
    // from it without a second request.
    co_return parseUnlessFailed<GetUserSettingsResponse>(reply, "updateUserSettings",
                                                         u"Failed to update user settings"_s);
}

QCoro::Task<GetUserModulesResponse> ApiProviderImpl::getUserModules(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/modules"_s);
    co_return parse<GetUserModulesResponse>(reply, "getUserModules");
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::getUserProfile(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/profile"_s);
    co_return parse<GetSignupProfileResponse>(reply, "getUserProfile");
}

QCoro::Task<GetUserSettingsResponse> ApiProviderImpl::getUserSettings(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/setting"_s);
    co_return parse<GetUserSettingsResponse>(reply, "getUserSettings");
}

} // namespace vesparo
