/*
 * Binds the account, sign-up profile and usage event calls to handlers that keep no state of their
 * own: each reads the RestCall, works on the stores reached through it and returns a JSON object.
 * Verifying an e-mail address takes two calls, one that sends a code under a scope and one that
 * confirms it under the same scope; only then is the address written to the account or profile. A
 * refused address or code is an ordinary answer with a failed status, while a usage event without
 * a name throws a ServiceError.
 */
#include "accounts/account_store.h"
#include "accounts/account_wire.h"
#include "accounts/signup_store.h"
#include "rest/rest_routes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// The id is given beside the profile because a client that has just created one needs it for the
// later calls, which carry it in their path.
QJsonObject profileAnswer(const SignupProfileRecord &profile)
{
    return {{u"status"_s, u"success"_s},
            {u"profile"_s, wire::profile(profile.fields)},
            {u"profile_id"_s, profile.id}};
}

QJsonObject failed(const QString &error) { return {{u"status"_s, u"failed"_s}, {u"error"_s, error}}; }

bool plausibleEmail(const QString &email)
{
    // A rough shape test: "a@b" passes with the sign at 1 of 3 characters, while "@b" (0), "a@"
    // (last place) and text without the sign (-1) do not.
    const auto at = email.indexOf(u'@');
    return at > 0 && at < email.size() - 1 && !email.contains(u' ');
}

// Mails a code for a new address of an account or a sign-up profile.
QJsonObject sendCode(const RestCall &call, const QString &scope)
{
    const QString email = call.body().value(u"new_email"_s).toString().trimmed().toLower();
    if (!plausibleEmail(email))
        return failed(u"The e-mail address is not valid"_s);
    // An address held by the caller's own account is let through, so it can be verified again.
    const auto *holder = call.store.accounts().findUserByEmail(email);
    if (holder && holder->id != call.userId)
        return failed(u"The e-mail address is already in use"_s);
    call.store.accounts().sendEmailCode(scope, email);
    return {{u"message"_s, QString(u"A verification code was sent to "_s + email)}};
}

// Gives back the normalized address once the store accepts the code, so callers save exactly what
// was verified; nullopt means that nothing may be saved.
std::optional<QString> confirmCode(const RestCall &call, const QString &scope)
{
    const auto body = call.body();
    const QString email = body.value(u"new_email"_s).toString().trimmed().toLower();
    if (!call.store.accounts().confirmEmailCode(scope, email, body.value(u"verification_code"_s).toString()))
        return std::nullopt;
    return email;
}

QJsonObject wrongCode() { return failed(u"The code is wrong or has expired"_s); }

} // namespace

void installAccountRoutes(RestRoutes &routes)
{
    routes.add("GET", u"users/validate/{phone}"_s, Guard::Open, [](const RestCall &call) {
        return QJsonObject{{u"valid"_s, call.store.accounts().isRegistered(call.param(u"phone"_s))}};
    });

    // Sign-up profiles exist before the account, so their calls take a token only when one is held.
    routes.add("POST", u"signup/profile"_s, Guard::Optional, [](const RestCall &call) {
        // The empty id marks a profile that does not exist yet; the route with an id in its path
        // passes that id to the same method.
        return profileAnswer(call.store.signups().saveSignupProfile({}, call.body()));
    });
    routes.add("GET", u"signup/profile/{profileId}"_s, Guard::Optional, [](const RestCall &call) {
        return profileAnswer(call.store.signups().signupProfile(call.param(u"profileId"_s)));
    });
    routes.add("POST", u"signup/profile/{profileId}"_s, Guard::Optional, [](const RestCall &call) {
        return profileAnswer(call.store.signups().saveSignupProfile(call.param(u"profileId"_s), call.body()));
    });
    routes.add("POST", u"signup/profile/{profileId}/email/verification"_s, Guard::Optional,
               [](const RestCall &call) {
                   const auto &profile = call.store.signups().signupProfile(call.param(u"profileId"_s));
                   // The prefix keeps the codes of profiles and accounts apart even if their ids
                   // are equal: id 7 gives "profile:7" here and "user:7" for an account.
                   return sendCode(call, u"profile:"_s + profile.id);
               });
    routes.add("POST", u"signup/profile/{profileId}/email/verification/confirm"_s, Guard::Optional,
               [](const RestCall &call) {
                   // Must stay a reference: the insert below changes the stored record itself, and
                   // on a copy the verified address would be lost.
                   auto &profile = call.store.signups().signupProfile(call.param(u"profileId"_s));
                   const auto email = confirmCode(call, u"profile:"_s + profile.id);
                   if (!email)
                       return wrongCode();
                   profile.fields.insert(u"email"_s, *email);
                   return QJsonObject{{u"message"_s, u"The e-mail address is verified"_s}};
               });
    // From here on the handlers for a signed-in user take the account from call.userId and do not
    // read {uid} from the path.
    routes.add("POST", u"signup/users/{uid}/profile/{profileId}/import"_s, Guard::User,
               [](const RestCall &call) {
                   return call.store.signups().importSignupProfile(call.userId, call.param(u"profileId"_s));
               });

    // This path ends in "setting" and the one that saves in "settings", yet both answer under the
    // key "setting".
    routes.add("GET", u"users/{uid}/setting"_s, Guard::User, [](const RestCall &call) {
        return QJsonObject{{u"setting"_s, wire::settings(call.store.accounts().user(call.userId))}};
    });
    routes.add("POST", u"users/{uid}/settings"_s, Guard::User, [](const RestCall &call) {
        return QJsonObject{
            {u"setting"_s, wire::settings(call.store.accounts().updateSettings(call.userId, call.body()))}};
    });
    routes.add("GET", u"users/{uid}/modules"_s, Guard::User, [](const RestCall &call) {
        return QJsonObject{{u"modules"_s, call.store.accounts().user(call.userId).modules}};
    });
    routes.add("GET", u"users/{uid}/profile"_s, Guard::User, [](const RestCall &call) {
        const QString profileId = call.store.accounts().user(call.userId).profileId;
        // An account without an imported profile is no error: the answer is a success whose two
        // profile keys are present and null.
        if (profileId.isEmpty())
            return QJsonObject{
                {u"status"_s, u"success"_s}, {u"profile"_s, QJsonValue()}, {u"profile_id"_s, QJsonValue()}};
        return profileAnswer(call.store.signups().signupProfile(profileId));
    });
    routes.add("POST", u"users/{uid}/email/verification"_s, Guard::User,
               [](const RestCall &call) { return sendCode(call, u"user:"_s + call.userId); });
    routes.add("POST", u"users/{uid}/email/verification/confirm"_s, Guard::User, [](const RestCall &call) {
        const auto email = confirmCode(call, u"user:"_s + call.userId);
        if (!email)
            return wrongCode();
        // Passes the address as a one-key change through the method that also serves the settings
        // route.
        call.store.accounts().updateSettings(call.userId, {{u"email"_s, *email}});
        return QJsonObject{{u"message"_s, u"The e-mail address is verified"_s}};
    });

    routes.addEnveloped("POST", u"track/event"_s, [](const RestCall &call) {
        const auto body = call.body();
        const QString event = body.value(u"event"_s).toString();
        // Also catches an "event" that is not text, since toString gives an empty string for it.
        if (event.isEmpty())
            throw ServiceError(400, u"\"event\" is required"_s);
        // The time is this service's clock, not the client's. "data" is kept as whatever JSON
        // value came, and a missing origin or path is stored as empty text.
        call.store.accounts().recordUsageEvent({call.userId, event, body.value(u"origin"_s).toString(),
                                                body.value(u"path"_s).toString(), body.value(u"data"_s),
                                                QDateTime::currentDateTimeUtc()});
        return QJsonObject{};
    });
}

} // namespace vesparo::local
