/*
 * Drives phone sign-in, token refresh and sign-out against a local identity service and compares
 * three views after the steps: what the provider holds, what the secret store keeps and what the
 * service received. The fixture's provider, store, service and clock are shared state within a
 * test, so the order of calls matters: a fault is injected before the call it should hit, and a
 * sign-in needs the session info that sending a verification code returns. Expiry is tested by
 * moving the clock, not by waiting. The last test puts a second provider over the same store, as a
 * new start of the client would.
 */
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/remote/firebase/session_events.h"
#include "data/datasources/remote/firebase/session_expired_error.h"
#include "support/session_fixture.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// Adds shaped answers to the session fixture: refusal() builds the body for a fault on the token
// endpoint, while answerSignInWith() injects its fault itself.
class FirebaseProviderTest : public test::SessionFixture {
protected:
    // The token service's refusal, in its own error shape.
    static QByteArray refusal(const QByteArray &message)
    {
        // The message is pasted in unescaped, so it must hold no quote or backslash, or the body
        // stops being valid JSON.
        return R"({"error":{"code":400,"message":")" + message + R"(","status":"INVALID_ARGUMENT"}})";
    }
    // Replaces the sign-in reply alone. The verification code is still requested from the service
    // as usual, so callers go through both steps.
    void answerSignInWith(const QByteArray &body)
    {
        service.injectFault(
            {.path = u"identitytoolkit/v1/accounts:signInWithPhoneNumber"_s, .status = 200, .body = body});
    }
};

TEST_F(FirebaseProviderTest, SignInStoresTheSessionAndItsExpiry)
{
    // The exact comparisons with before + 3600 s count on the clock standing still during the
    // sign-in.
    const QDateTime before = clock->now();
    const auto session = signIn();

    const auto sent = received(u"identitytoolkit/v1/accounts:sendVerificationCode"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, R"({"phoneNumber":"+15550100001","recaptchaToken":""})");
    // The API key travels in the query; no ID token exists yet, so the Authorization header has to
    // be empty.
    EXPECT_EQ(sent[0].query, "key=" + AppConfig::instance().firebaseApiKey().toLatin1());
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].header("Authorization"), "");
    EXPECT_EQ(
        bodyOf(received(u"identitytoolkit/v1/accounts:signInWithPhoneNumber"_s).value(0)).value(u"code"_s),
        kCode);

    EXPECT_EQ(session.localId, service.identity().userByPhone(kPhone)->id);
    // The lifetime stays the text that the service sent; it becomes a number only in the refresh
    // time checked below.
    EXPECT_EQ(session.expiresIn, u"3600"_s);
    EXPECT_EQ(provider->authInfo(), session);
    EXPECT_EQ(provider->nextRefreshTime(), before.addSecs(3600));
    EXPECT_EQ(store->entries.value(u"AuthInfo"_s), session.toJson());
    EXPECT_EQ(store->entries.value(u"NextRefreshTime"_s),
              iso8601::toLocalString(before.addSecs(3600)).toUtf8());
    EXPECT_EQ(test::await(provider->getCurrentUserMobile()), kPhone);
    EXPECT_TRUE(lines.isEmpty()) << "identity calls write no log lines";
}

TEST_F(FirebaseProviderTest, TokenIsRefreshedFromSixtySecondsBeforeItsExpiry)
{
    // Signed out: nothing, and nothing sent.
    EXPECT_EQ(test::await(provider->getAccessToken()), std::nullopt);
    // Forcing changes nothing without a session, as there is no refresh token to exchange.
    EXPECT_EQ(test::await(provider->getAccessToken(true)), std::nullopt);
    EXPECT_EQ(refreshCalls(), 0);

    const auto session = signIn();
    const QDateTime expiry = *provider->nextRefreshTime();
    // refreshesAfter is the running total since the start of the test, not the number of refreshes
    // the case causes.
    struct Case {
        qint64 secondsBeforeExpiry;
        bool force;
        qsizetype refreshesAfter;
    };
    // With exactly 60 s left the held token is still handed out; 59 s is the first case to
    // refresh. That refresh moves the expiry to 3600 - 59 = 3541 s after the old one, so in the
    // last case, 3000 s before the old expiry, 6541 s remain and only the force flag explains the
    // second call.
    for (const Case c : {Case{61, false, 0}, Case{60, false, 0}, Case{59, false, 1}, Case{3000, true, 2}}) {
        clock->set(expiry.addSecs(-c.secondsBeforeExpiry));
        const auto token = test::await(provider->getAccessToken(c.force));
        ASSERT_TRUE(token);
        EXPECT_EQ(refreshCalls(), c.refreshesAfter) << c.secondsBeforeExpiry;
        // The service checks the token itself, which shows that a refreshed token still belongs to
        // the same user.
        EXPECT_EQ(service.identity().verifyIdToken(*token), session.localId) << c.secondsBeforeExpiry;
    }
    // The first of the two refreshes, so the refresh token in it must be the one from the sign-in.
    const auto refresh = received(u"securetoken/v1/token"_s).value(0);
    EXPECT_EQ(refresh.body,
              R"({"grant_type":"refresh_token","refresh_token":")" + session.refreshToken.toLatin1() + "\"}");

    // The refreshed session and its new expiry are kept and stored.
    EXPECT_EQ(provider->nextRefreshTime(), clock->now().addSecs(3600));
    EXPECT_EQ(store->entries.value(u"NextRefreshTime"_s),
              iso8601::toLocalString(clock->now().addSecs(3600)).toUtf8());
    EXPECT_EQ(store->entries.value(u"AuthInfo"_s), provider->authInfo()->toJson());
    EXPECT_EQ(provider->authInfo()->refreshToken, session.refreshToken);
}

TEST_F(FirebaseProviderTest, FailedIdentityCallsLeaveTheSessionAsItWas)
{
    // A wrong code.
    const QString sessionInfo = test::await(provider->sendPhoneVerificationCode(kPhone));
    // Caught by hand and not with EXPECT_THROW, because the status inside the exception is checked
    // too.
    try {
        test::await(provider->signInWithPhoneNumberRest(u"000000"_s, sessionInfo));
        FAIL() << "a wrong code must fail";
    } catch (const DioException &e) {
        ASSERT_TRUE(e.response());
        EXPECT_EQ(e.response()->statusCode, 400);
    }
    EXPECT_EQ(provider->authInfo(), std::nullopt);
    EXPECT_TRUE(store->entries.isEmpty());

    const auto session = signIn();
    // A refresh reply without one of its keys.
    service.injectFault({.path = u"securetoken/v1/token"_s,
                         .status = 200,
                         .body = R"({"id_token":"x","refresh_token":"y","expires_in":"3600"})"});
    // The reply lacks user_id. The call is forced because a token just issued has 3600 s left, and
    // an unforced call would send nothing.
    EXPECT_THROW(test::await(provider->getAccessToken(true)), JsonTypeError);
    // A refused refresh token.
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400});
    // This 400 is given no body that names a reason, so the call fails but the session stays,
    // unlike with the named refusals further down.
    EXPECT_THROW(test::await(provider->getAccessToken(true)), DioException);
    // An empty reply.
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 200, .body = " "});
    // A blank reply yields no token and no exception, and it does not count as a sign-out either.
    EXPECT_EQ(test::await(provider->getAccessToken(true)), std::nullopt);

    EXPECT_EQ(provider->authInfo(), session);
    EXPECT_EQ(store->entries.value(u"AuthInfo"_s), session.toJson());
}

TEST_F(FirebaseProviderTest, UpdatesTheDisplayNameWithTheCurrentToken)
{
    const auto session = signIn();
    test::await(provider->updateDisplayNameRest(u"Ada Lovelace"_s));
    EXPECT_EQ(service.identity().userById(session.localId)->displayName, u"Ada Lovelace"_s);
    // The token is fresh after signIn(), so the update goes out with the session's own ID token
    // and no refresh comes between.
    EXPECT_EQ(bodyOf(received(u"identitytoolkit/v1/accounts:update"_s).value(0)).value(u"idToken"_s),
              session.idToken);
}

TEST_F(FirebaseProviderTest, ARefreshAnsweredAfterSignOutDoesNotSignTheUserBackIn)
{
    signIn();
    // The delay holds the reply back long enough for the sign-out to run between the request and
    // its answer.
    service.injectFault({.path = u"securetoken/v1/token"_s, .delayMs = 200});
    auto refresh = provider->getAccessToken(true);
    // Signing out before the request has arrived would test a refresh that was never under way.
    ASSERT_TRUE(test::waitUntil([&] { return refreshCalls() == 1; }));
    test::await(provider->logout());
    // The late answer is dropped quietly: the waiting caller gets no token, and neither memory nor
    // store is filled again.
    EXPECT_EQ(test::await(std::move(refresh)), std::nullopt);
    EXPECT_EQ(provider->authInfo(), std::nullopt);
    EXPECT_TRUE(store->entries.isEmpty());
}

TEST_F(FirebaseProviderTest, ASessionIsHeldOnlyOnceTheStoreHasTakenIt)
{
    // Compared word for word, so a change to the message has to be made here as well.
    const QString keyring = u"The system keyring is locked or unavailable, so you cannot stay signed in."_s;
    // Runs for both ways a store can fail; the label tells them apart in the output. ADD_FAILURE
    // does not leave the lambda, so what was left behind is checked even after an unexpected
    // success.
    const auto signInFails = [&](const char *label) {
        try {
            signIn();
            ADD_FAILURE() << label << ": the sign-in succeeded";
        } catch (const MessageError &e) {
            EXPECT_EQ(e.text(), keyring) << label;
        }
        EXPECT_EQ(provider->authInfo(), std::nullopt) << label;
        EXPECT_EQ(test::await(provider->getAccessToken()), std::nullopt) << label;
        EXPECT_TRUE(store->entries.isEmpty()) << label << ": nothing half-stored signs in at the next start";
    };
    store->failWrites = true;
    signInFails("a locked keyring");
    store->failWrites = false;
    // One write goes through and the next fails. The store can only end up empty if the provider
    // takes the first entry out again.
    store->failWritesAfter = 1;
    signInFails("locked after the first key");

    // A refreshed session the store cannot take is not held either: the old one stays, here and stored.
    store->failWritesAfter.reset();
    const auto session = signIn();
    store->failWrites = true;
    // The service grants this refresh; it is the store that makes it fail, hence MessageError and
    // not a network error.
    EXPECT_THROW(test::await(provider->getAccessToken(true)), MessageError);
    EXPECT_EQ(provider->authInfo(), session);
    EXPECT_EQ(store->entries.value(u"AuthInfo"_s), session.toJson());
}

TEST_F(FirebaseProviderTest, AReplyWithoutAUserIdSignsNobodyIn)
{
    // Both replies come with status 200, so only their content can show that nobody was signed in:
    // one has no keys at all, the other an empty user id.
    for (const char *body :
         {"{}", R"({"idToken":"a.b.c","refreshToken":"r","expiresIn":"3600","localId":""})"}) {
        answerSignInWith(body);
        const QString sessionInfo = test::await(provider->sendPhoneVerificationCode(kPhone));
        EXPECT_EQ(test::await(provider->signInWithPhoneNumberRest(kCode, sessionInfo)), std::nullopt) << body;
        EXPECT_EQ(provider->authInfo(), std::nullopt) << body;
        EXPECT_TRUE(store->entries.isEmpty()) << body;
    }
    // Nor does a refresh take one.
    const auto session = signIn();
    service.injectFault({.path = u"securetoken/v1/token"_s,
                         .status = 200,
                         .body = R"({"id_token":"x","refresh_token":"y","expires_in":"3600","user_id":""})"});
    // An empty user id counts like a missing key here and throws, whereas the sign-in above
    // answers the same defect with nullopt.
    EXPECT_THROW(test::await(provider->getAccessToken(true)), JsonTypeError);
    EXPECT_EQ(provider->authInfo(), session);
}

TEST_F(FirebaseProviderTest, TheTokenLifetimeOfAReplyIsKeptBetweenNowAndOneDay)
{
    struct Case {
        QByteArray expiresIn;
        qint64 seconds;
    };
    const QDateTime now = clock->now();
    // Text that is no number counts as 0, and negative values are raised to 0. 86401 is one second
    // over a day and becomes 86400. The twenty-digit values do not fit into 64 bits, yet must land
    // on the limit of their own sign, so an overflow may not be read as 0.
    for (const Case &c :
         {Case{"3600", 3600}, Case{"0", 0}, Case{"-5", 0}, Case{"-99999999999999999999", 0}, Case{"soon", 0},
          Case{"86401", 86400}, Case{"99999999999999999999", 86400}, Case{"1e300", 86400}}) {
        // The user id must not be empty, or the reply would sign nobody in and there would be no
        // expiry to check.
        answerSignInWith(R"({"idToken":"i.d.t","refreshToken":"r","expiresIn":")" + c.expiresIn +
                         R"(","localId":"u"})");
        const QString sessionInfo = test::await(provider->sendPhoneVerificationCode(kPhone));
        // No sign-out happens between the cases: a new sign-in replaces the session and the expiry
        // of the one before.
        ASSERT_TRUE(test::await(provider->signInWithPhoneNumberRest(kCode, sessionInfo)))
            << c.expiresIn.constData();
        // 0 makes the token due at once: the next call refreshes it.
        EXPECT_EQ(provider->nextRefreshTime(), now.addSecs(c.seconds)) << c.expiresIn.constData();
        EXPECT_EQ(store->entries.value(u"NextRefreshTime"_s),
                  iso8601::toLocalString(now.addSecs(c.seconds)).toUtf8())
            << c.expiresIn.constData();
    }
}

TEST_F(FirebaseProviderTest, ARefreshTokenRefusedForGoodEndsTheSessionAndSaysSoOnce)
{
    // One spy serves all cases and is cleared in between, so a count of 1 refers to the current
    // message alone.
    QSignalSpy expired(provider->events(), &SessionEvents::sessionExpired);
    // The third message has an explanation after its code, so comparing the whole text with the
    // bare code would miss it.
    for (const char *message : {"TOKEN_EXPIRED", "INVALID_REFRESH_TOKEN",
                                "USER_DISABLED : The user account has been disabled.", "USER_NOT_FOUND"}) {
        // The case before ended its session, so a new one is needed to have something to refuse.
        signIn();
        expired.clear();
        service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400, .body = refusal(message)});
        EXPECT_THROW(test::await(provider->getAccessToken(true)), SessionExpiredError) << message;
        EXPECT_EQ(provider->authInfo(), std::nullopt) << message;
        EXPECT_TRUE(store->entries.isEmpty()) << message;
        EXPECT_EQ(expired.size(), 1) << message;

        // Requests sent under the ended session still arrive with their 401s: they end the same way,
        // without another refresh or another signal. Unforced, there is simply no token.
        const qsizetype refreshes = refreshCalls();
        EXPECT_THROW(test::await(provider->getAccessToken(true)), SessionExpiredError) << message;
        EXPECT_EQ(test::await(provider->getAccessToken()), std::nullopt) << message;
        EXPECT_EQ(refreshCalls(), refreshes) << message;
        EXPECT_EQ(expired.size(), 1) << message;
    }

    // A sign-in starts afresh: a later sign-out is an ordinary one again.
    signIn();
    test::await(provider->logout());
    // After an ordinary sign-out a forced call gives nullopt. It would still throw
    // SessionExpiredError if the sign-in had not cleared the state left by the last refusal.
    EXPECT_EQ(test::await(provider->getAccessToken(true)), std::nullopt);

    // Refusals for a passing reason, and answers that are no refusal, keep the session.
    const auto session = signIn();
    expired.clear();
    // The status is 400 as before, but this message does not end a session: the status alone
    // decides nothing.
    service.injectFault(
        {.path = u"securetoken/v1/token"_s, .status = 400, .body = refusal("TOO_MANY_ATTEMPTS_TRY_LATER")});
    EXPECT_THROW(test::await(provider->getAccessToken(true)), DioException);
    // The reverse case: a message that ends the session with a 400 leaves it alone when it comes
    // with a 500.
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 500, .body = refusal("TOKEN_EXPIRED")});
    EXPECT_THROW(test::await(provider->getAccessToken(true)), DioException);
    // The connection is dropped, so there is no answer to judge and the session has to survive.
    service.injectFault({.path = u"securetoken/v1/token"_s, .count = 1, .drop = true});
    EXPECT_THROW(test::await(provider->getAccessToken(true)), DioException);
    EXPECT_EQ(provider->authInfo(), session);
    EXPECT_EQ(expired.size(), 0);
}

TEST_F(FirebaseProviderTest, ARestartedServiceThatForgotTheSessionEndsItOnce)
{
    const auto session = signIn();
    // A new service instance knows nothing of the sign-in made at the fixture's one, so it refuses
    // the stored refresh token.
    local::LocalService restarted;
    ASSERT_NE(restarted.start(0), 0);
    AppConfig config;
    // A configuration of its own, so that AppConfig::instance() and the fixture's provider keep
    // pointing at the first service.
    config.pointAtService(restarted.rootUrl());
    // The next run of the client, over the same stored session, talks to the restarted service.
    auto next =
        std::make_shared<FirebaseProvider>(std::make_shared<SecureStorageProvider>(store), preferences, log,
                                           IdentitySettings::fromConfig(config), clock);
    test::await(next->init());
    // Without the restored session the refreshes below would have nothing to send, so going on
    // would prove nothing.
    ASSERT_EQ(next->authInfo(), session);
    QSignalSpy expired(next->events(), &SessionEvents::sessionExpired);

    // Two callers refresh at once, as two HTTP clients may: both are refused, the user is told once.
    auto first = next->getAccessToken(true);
    auto second = next->getAccessToken(true);
    EXPECT_THROW(test::await(std::move(first)), SessionExpiredError);
    EXPECT_THROW(test::await(std::move(second)), SessionExpiredError);
    // Two requests but one signal: the overlapping refreshes are not merged, it is the
    // announcement that must not be repeated.
    EXPECT_EQ(restarted.journal().matching(u"securetoken/v1/token"_s).size(), 2);
    EXPECT_EQ(expired.size(), 1);
    EXPECT_EQ(next->authInfo(), std::nullopt);
    EXPECT_TRUE(store->entries.isEmpty());
}

} // namespace
} // namespace vesparo
