/*
 * Takes FirebaseProvider through start-up, token reads and sign-out against an in-memory secure
 * store and a fake clock. A session is two store entries, AuthInfo and NextRefreshTime, which the
 * tests place in the store before start() builds a provider and waits for its init. Store,
 * preferences, log and clock outlive that provider, so another start() in the same test stands for
 * the next run of the application. A mark in the preferences remembers a sign-out when the store
 * would not give up its entries. The closing tests cover campaign values, the JSON form of a
 * session and the reading of token claims.
 */
#include "core/app_config.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/services/log_service.h"

#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The values stand in the order idToken, refreshToken, expiresIn, localId; the lifetime is text,
// as in the JSON form, not a number.
const FirebaseSignInResponse kSession{u"id.token.sig"_s, u"refresh-1"_s, u"3600"_s, u"user-1"_s};

class FirebaseSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connected before a provider exists, so that entries logged during init are counted too.
        // Whatever is not an error lands in infos.
        QObject::connect(log.get(), &LogService::entry, [this](LogService::Level level, const QString &text) {
            if (level == LogService::Level::error)
                errors << text;
            else
                infos << text;
        });
    }

    // Returns only after init has finished, so a test can look at the loaded session, the log and
    // the store straight away.
    std::shared_ptr<FirebaseProvider> start()
    {
        auto provider =
            std::make_shared<FirebaseProvider>(std::make_shared<SecureStorageProvider>(store), preferences,
                                               log, IdentitySettings::fromConfig(AppConfig()), clock);
        test::await(provider->init());
        return provider;
    }

    QTemporaryDir dir;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::shared_ptr<LogService> log = std::make_shared<LogService>();
    // Members are initialized in the order of their declaration, so dir, clock and log must stay
    // above this one, which uses all three.
    std::shared_ptr<SharedPreferencesProvider> preferences = std::make_shared<SharedPreferencesProvider>(
        std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
    QStringList infos;
    QStringList errors;
};

TEST_F(FirebaseSessionTest, LoadsAStoredSessionWithoutAnyCall)
{
    // Half an hour ahead of the fake clock, which leaves the token fresh when it is asked for
    // below.
    const QDateTime expiry = clock->now().addSecs(1800);
    store->entries.insert(u"AuthInfo"_s, kSession.toJson());
    store->entries.insert(u"NextRefreshTime"_s, iso8601::toLocalString(expiry).toUtf8());
    auto provider = start();
    EXPECT_EQ(provider->authInfo(), kSession);
    EXPECT_EQ(provider->nextRefreshTime(), expiry);
    // Fresh token: handed out as held (a refresh would need the network, which is not there).
    EXPECT_EQ(test::await(provider->getAccessToken()), u"id.token.sig"_s);
}

TEST_F(FirebaseSessionTest, AnUnreadableStoredSessionStartsSignedOutAndIsDeleted)
{
    // Each call makes a start of its own over the entries just placed, and expects one logged
    // error and both keys deleted, though only AuthInfo was bad. Clearing errors and removed at
    // the end keeps one case out of the next one's counts.
    const auto expectSignedOutAndCleared = [this](const char *label) {
        auto provider = start();
        EXPECT_EQ(provider->authInfo(), std::nullopt) << label;
        EXPECT_EQ(test::await(provider->getAccessToken()), std::nullopt) << label;
        EXPECT_TRUE(store->entries.isEmpty()) << label;
        EXPECT_TRUE(store->removed.contains(u"AuthInfo"_s) && store->removed.contains(u"NextRefreshTime"_s))
            << label;
        EXPECT_EQ(errors.size(), 1) << label;
        errors.clear();
        store->removed.clear();
    };
    // A readable time, so that AuthInfo alone can be the cause of the failure.
    const QByteArray time = iso8601::toLocalString(clock->now()).toUtf8();

    store->entries = {{u"AuthInfo"_s, "{not json"}, {u"NextRefreshTime"_s, time}};
    expectSignedOutAndCleared("not JSON");
    store->entries = {{u"AuthInfo"_s, R"({"idToken": 7})"}, {u"NextRefreshTime"_s, time}};
    expectSignedOutAndCleared("wrong type");
    store->entries = {{u"AuthInfo"_s, "\x1bvesparo-parts:2"}, {u"NextRefreshTime"_s, time}};
    expectSignedOutAndCleared("missing parts");

    // A store that cannot be read at all: the deletes are tried, and start-up still goes on.
    store->entries = {{u"AuthInfo"_s, kSession.toJson()}, {u"NextRefreshTime"_s, time}};
    // Both entries are good this time, so the failing reads alone leave this run signed out.
    store->failReads = true;
    auto provider = start();
    EXPECT_EQ(provider->authInfo(), std::nullopt);
    EXPECT_TRUE(store->removed.contains(u"AuthInfo"_s) && store->removed.contains(u"NextRefreshTime"_s));
}

TEST_F(FirebaseSessionTest, HalfAStoredSessionIsNoSession)
{
    // With NextRefreshTime missing, the session is not loaded, and this is not logged as an error.
    store->entries.insert(u"AuthInfo"_s, kSession.toJson());
    EXPECT_EQ(start()->authInfo(), std::nullopt);
    EXPECT_TRUE(errors.isEmpty());

    // An unreadable expiry keeps the session but makes its token due at once.
    store->entries.insert(u"NextRefreshTime"_s, "whenever");
    auto provider = start();
    EXPECT_EQ(provider->authInfo(), kSession);
    EXPECT_EQ(provider->nextRefreshTime(), std::nullopt);
}

TEST_F(FirebaseSessionTest, AStoredExpiryMoreThanADayAheadMakesTheTokenDue)
{
    // The limit is 24 * 3600 = 86400 seconds. At 86401 the session is kept but its expiry is
    // dropped, because a time that far ahead would let an old token pass as fresh.
    store->entries.insert(u"AuthInfo"_s, kSession.toJson());
    store->entries.insert(u"NextRefreshTime"_s,
                          iso8601::toLocalString(clock->now().addSecs(24 * 3600 + 1)).toUtf8());
    auto provider = start();
    EXPECT_EQ(provider->authInfo(), kSession);
    EXPECT_EQ(provider->nextRefreshTime(), std::nullopt);

    // Exactly 86400 seconds ahead is still accepted, so the limit itself belongs to the valid
    // range.
    const QDateTime dayAhead = clock->now().addSecs(24 * 3600);
    store->entries.insert(u"NextRefreshTime"_s, iso8601::toLocalString(dayAhead).toUtf8());
    EXPECT_EQ(start()->nextRefreshTime(), dayAhead);
}

TEST_F(FirebaseSessionTest, LogoutDeletesBothKeysEvenWithoutASession)
{
    auto provider = start();
    test::await(provider->logout());
    // The list is compared in order: AuthInfo goes first, then NextRefreshTime, each once,
    // although the store held neither.
    EXPECT_EQ(store->removed, (QStringList{u"AuthInfo"_s, u"NextRefreshTime"_s}));
    EXPECT_EQ(infos.size(), 1);
}

// A keyring that refuses the delete, reports it done and keeps the value, or is locked (where the kept
// value cannot even be read back): the session leaves memory all the same, the user is told, and no later
// start signs in from it. A locked keyring is asked nothing, at the sign-out or the next start.
TEST_F(FirebaseSessionTest, ASessionTheStoreKeepsAtSignOutSignsNobodyInAtTheNextStart)
{
    const QByteArray expiry = iso8601::toLocalString(clock->now().addSecs(1800)).toUtf8();
    struct Case {
        const char *label;
        bool failRemoves;
        bool keepOnRemove;
        bool locked;
    };
    for (const Case c : {Case{"delete fails", true, false, false}, Case{"value kept", false, true, false},
                         Case{"keyring locked", false, false, true}}) {
        SCOPED_TRACE(c.label);
        store->entries = {{u"AuthInfo"_s, kSession.toJson()}, {u"NextRefreshTime"_s, expiry}};
        // A mark left by an earlier sign-out would make this start come up signed out, and the
        // assertion on the session below would fail.
        preferences->clearSignedOutMark();
        auto provider = start();
        ASSERT_EQ(provider->authInfo(), kSession);
        // The faults are switched on only after the start, so that the session loads normally and
        // the sign-out is the first to meet them.
        store->failRemoves = c.failRemoves;
        store->keepOnRemove = c.keepOnRemove;
        store->locked = c.locked;
        // Counting starts here, so the check further down covers both the sign-out and the start
        // after it.
        store->unlockPrompts = 0;

        // logout() has to report the kept session by throwing, so a plain return counts as a
        // failure of the test.
        try {
            test::await(provider->logout());
            ADD_FAILURE() << "a session left in the store passed for a sign-out";
        } catch (const MessageError &e) {
            EXPECT_TRUE(e.text().contains(u"It will not be used to sign you in again."_s))
                << e.text().toStdString();
        }
        EXPECT_EQ(provider->authInfo(), std::nullopt);
        EXPECT_EQ(test::await(provider->getAccessToken()), std::nullopt);
        // Shows that the fault took hold. If the entry were gone, the starts below would find no
        // session anyway and prove nothing about the mark.
        ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s));

        // The next run loads nothing, and deletes the session once the keyring lets it.
        EXPECT_EQ(start()->authInfo(), std::nullopt);
        EXPECT_EQ(store->unlockPrompts, 0);
        // With the store working again, this start still signs nobody in, but it makes up for the
        // missed deletion and leaves the store empty.
        store->failRemoves = store->keepOnRemove = store->locked = false;
        EXPECT_EQ(start()->authInfo(), std::nullopt);
        EXPECT_TRUE(store->entries.isEmpty());
    }
}

// A keyring left locked at start (its unlock prompt declined, or a keychain that denies access) is asked
// once; this run is signed out, and the sign-out that start-up makes of it neither deletes the stored
// session nor marks it as signed out, so that the next start with the keyring open signs the user in.
TEST_F(FirebaseSessionTest, AKeyringLeftLockedAtStartAsksOnceAndKeepsTheSessionForTheNextStart)
{
    const QByteArray expiry = iso8601::toLocalString(clock->now().addSecs(1800)).toUtf8();
    // Each round switches on one of the two conditions, a locked keyring or denied access, and
    // expects the same outcome.
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "access denied");
        store->entries = {{u"AuthInfo"_s, kSession.toJson()}, {u"NextRefreshTime"_s, expiry}};
        store->locked = locked;
        store->denyAccess = !locked;
        store->unlockPrompts = 0;
        auto provider = start();
        EXPECT_EQ(provider->authInfo(), std::nullopt);
        // One prompt for the whole start, although a session is made of two entries.
        EXPECT_EQ(store->unlockPrompts, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // Unlike the sign-out in the test above, this one must not throw: no session was loaded,
        // so there is none to report as left behind.
        test::await(provider->logout());
        EXPECT_EQ(store->unlockPrompts, 1);
        EXPECT_TRUE(store->removed.isEmpty());
        // A mark set here would keep the next start from using the session that was deliberately
        // left in the store.
        EXPECT_FALSE(preferences->isMarkedSignedOut());

        store->locked = store->denyAccess = false;
        EXPECT_EQ(start()->authInfo(), kSession);
    }
}

TEST_F(FirebaseSessionTest, CampaignValuesAreStoredOnlyWhenOneIsPresent)
{
    auto provider = start();
    // An empty text and a missing value both count as not present.
    test::await(
        provider->storeAndSetUtmParameters({{u"utm_source"_s, u""_s}, {u"utm_medium"_s, std::nullopt}}));
    EXPECT_EQ(preferences->getUtmTimestamp(), std::nullopt) << "nothing written";
    test::await(provider->storeAndSetUtmParameters({{u"utm_source"_s, u"news"_s}, {u"utm_medium"_s, u""_s}}));
    // The empty utm_medium is left out of what is stored, so only utm_source comes back.
    EXPECT_EQ(preferences->getUtmParameters(), (UtmParameters{{u"utm_source"_s, u"news"_s}}));
    EXPECT_EQ(infos.size(), 2);
}

TEST(FirebaseSignInResponse, ReadsMissingKeysAsEmptyAndMasksTokens)
{
    // A key that is null, like localId, and keys that are absent, like refreshToken and expiresIn,
    // all read as empty text.
    const auto session = FirebaseSignInResponse::fromJson(R"({"idToken":"a","localId":null})");
    EXPECT_EQ(session, (FirebaseSignInResponse{u"a"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(
        kSession.toJson(),
        R"({"idToken":"id.token.sig","refreshToken":"refresh-1","expiresIn":"3600","localId":"user-1"})");
    EXPECT_EQ(kSession.toString(),
              u"FirebaseSignInResponse(idToken: ***, refreshToken: ***, expiresIn: 3600, localId: user-1)"_s);
}

TEST(FirebaseProvider, DecodesJwtClaims)
{
    // JWT parts are base64url without the trailing equals signs, so the test payload is encoded
    // the same way.
    const QByteArray payload = QByteArray(R"({"phone_number":"+15550001111","user_id":"u"})")
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const auto claims = FirebaseProvider::decodeJwtClaims(u"eyJhbGciOiJIUzI1NiJ9."_s +
                                                          QString::fromLatin1(payload) + u".sig"_s);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->value(u"phone_number"_s).toString(), u"+15550001111"_s);
    // A text without the three parts, and a middle part that is not base64url, give no claims
    // instead of an exception.
    EXPECT_EQ(FirebaseProvider::decodeJwtClaims(u"not-a-jwt"_s), std::nullopt);
    EXPECT_EQ(FirebaseProvider::decodeJwtClaims(u"a.!!!.c"_s), std::nullopt);
}

} // namespace
} // namespace vesparo
