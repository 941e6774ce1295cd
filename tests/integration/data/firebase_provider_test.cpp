#include "core/iso8601.h"
#include "support/session_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

class FirebaseProviderTest : public test::SessionFixture {};

TEST_F(FirebaseProviderTest, SignInStoresTheSessionAndItsExpiry)
{
    const QDateTime before = clock->now();
    const auto session = signIn();

    const auto sent = received(u"identitytoolkit/v1/accounts:sendVerificationCode"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, R"({"phoneNumber":"+15550100001","recaptchaToken":""})");
    EXPECT_EQ(sent[0].query, "key=" + AppConfig::instance().firebaseApiKey().toLatin1());
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].header("Authorization"), "");
    EXPECT_EQ(
        bodyOf(received(u"identitytoolkit/v1/accounts:signInWithPhoneNumber"_s).value(0)).value(u"code"_s),
        kCode);

    EXPECT_EQ(session.localId, service.identity().userByPhone(kPhone)->id);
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
    EXPECT_EQ(test::await(provider->getAccessToken(true)), std::nullopt);
    EXPECT_EQ(refreshCalls(), 0);

    const auto session = signIn();
    const QDateTime expiry = *provider->nextRefreshTime();
    struct Case {
        qint64 secondsBeforeExpiry;
        bool force;
        qsizetype refreshesAfter;
    };
    for (const Case c : {Case{61, false, 0}, Case{60, false, 0}, Case{59, false, 1}, Case{3000, true, 2}}) {
        clock->set(expiry.addSecs(-c.secondsBeforeExpiry));
        const auto token = test::await(provider->getAccessToken(c.force));
        ASSERT_TRUE(token);
        EXPECT_EQ(refreshCalls(), c.refreshesAfter) << c.secondsBeforeExpiry;
        EXPECT_EQ(service.identity().verifyIdToken(*token), session.localId) << c.secondsBeforeExpiry;
    }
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
    EXPECT_THROW(test::await(provider->getAccessToken(true)), JsonTypeError);
    // A refused refresh token.
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400});
    EXPECT_THROW(test::await(provider->getAccessToken(true)), DioException);
    // An empty reply.
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 200, .body = " "});
    EXPECT_EQ(test::await(provider->getAccessToken(true)), std::nullopt);

    EXPECT_EQ(provider->authInfo(), session);
    EXPECT_EQ(store->entries.value(u"AuthInfo"_s), session.toJson());
}

TEST_F(FirebaseProviderTest, UpdatesTheDisplayNameWithTheCurrentToken)
{
    const auto session = signIn();
    test::await(provider->updateDisplayNameRest(u"Ada Lovelace"_s));
    EXPECT_EQ(service.identity().userById(session.localId)->displayName, u"Ada Lovelace"_s);
    EXPECT_EQ(bodyOf(received(u"identitytoolkit/v1/accounts:update"_s).value(0)).value(u"idToken"_s),
              session.idToken);
}

TEST_F(FirebaseProviderTest, ARefreshAnsweredAfterSignOutDoesNotSignTheUserBackIn)
{
    signIn();
    service.injectFault({.path = u"securetoken/v1/token"_s, .delayMs = 200});
    auto refresh = provider->getAccessToken(true);
    ASSERT_TRUE(test::waitUntil([&] { return refreshCalls() == 1; }));
    test::await(provider->logout());
    EXPECT_EQ(test::await(std::move(refresh)), std::nullopt);
    EXPECT_EQ(provider->authInfo(), std::nullopt);
    EXPECT_TRUE(store->entries.isEmpty());
}

} // namespace
} // namespace vesparo
