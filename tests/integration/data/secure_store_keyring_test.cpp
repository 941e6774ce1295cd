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

    test::await(provider.storeSecret(u"AuthInfo"_s, QString::fromUtf8(session.toJson())));
    test::await(provider.storeSecret(u"Big"_s, big));
    EXPECT_EQ(
        FirebaseSignInResponse::fromJson(test::await(provider.getSecret(u"AuthInfo"_s)).value().toUtf8()),
        session);
    EXPECT_EQ(test::await(provider.getSecret(u"Big"_s)), big);
    EXPECT_LE(test::await(keychain->read(u"Big#1"_s)).value().size(), SecureStorageProvider::kMaxEntryBytes);

    test::await(provider.clearSecret(u"AuthInfo"_s));
    test::await(provider.clearSecret(u"Big"_s));
    EXPECT_EQ(test::await(provider.getSecret(u"AuthInfo"_s)), std::nullopt);
    EXPECT_EQ(test::await(keychain->read(u"Big#3"_s)), std::nullopt);
    EXPECT_EQ(test::await(provider.getSecret(u"Big"_s)), std::nullopt);
}

} // namespace
} // namespace vesparo
