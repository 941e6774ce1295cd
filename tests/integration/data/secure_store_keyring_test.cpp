#include "data/datasources/local/keychain_secure_store.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/models/response/firebase_sign_in_response/firebase_sign_in_response.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Against the real Secret Service; scripts/test runs the suite inside a private D-Bus session with an
// unlocked keyring. Without a session bus (a plain developer run) there is nothing to talk to.
TEST(SecureStoreKeyring, RoundTripsTheSessionThroughTheSecretService)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no D-Bus session bus";

    auto keychain = std::make_shared<KeychainSecureStore>(
        u"VesparoKeyringTest-"_s + QString::number(QCoreApplication::applicationPid()));
    SecureStorageProvider provider(keychain);
    // Real ID tokens run to about a kilobyte each: together they pass one entry's cap.
    const FirebaseSignInResponse session{QString(u"h.p.s"_s).repeated(250), QString(u"r"_s).repeated(900),
                                         u"3600"_s, u"uid-1"_s};
    const QString big = QString(u"ü"_s).repeated(2500);
    ASSERT_EQ(big.toUtf8().size(), 5000);

    // The keyring is another process, which the whole suite's load can hold up for seconds (one call took
    // over 10 s under -j8 in the sanitized build); a call that never answers still fails.
    const auto await = [](auto task) { return test::await(std::move(task), std::chrono::seconds(60)); };
    await(provider.storeSecret(u"AuthInfo"_s, QString::fromUtf8(session.toJson())));
    await(provider.storeSecret(u"Big"_s, big));
    EXPECT_EQ(FirebaseSignInResponse::fromJson(await(provider.getSecret(u"AuthInfo"_s)).value().toUtf8()),
              session);
    EXPECT_EQ(await(provider.getSecret(u"Big"_s)), big);
    EXPECT_LE(await(keychain->read(u"Big#1"_s)).value().size(), SecureStorageProvider::kMaxEntryBytes);

    await(provider.clearSecret(u"AuthInfo"_s));
    await(provider.clearSecret(u"Big"_s));
    EXPECT_EQ(await(provider.getSecret(u"AuthInfo"_s)), std::nullopt);
    EXPECT_EQ(await(keychain->read(u"Big#3"_s)), std::nullopt);
    EXPECT_EQ(await(provider.getSecret(u"Big"_s)), std::nullopt);
}

} // namespace
} // namespace vesparo
