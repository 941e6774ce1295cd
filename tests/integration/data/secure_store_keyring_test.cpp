#include "core/app_config.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/local/keychain_secure_store.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/response/firebase_sign_in_response/firebase_sign_in_response.h"
#include "data/services/log_service.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// A test that locks the keyring must not lock the one that the rest of the suite shares while it runs beside:
// it runs again in a child with a D-Bus session and a keyring of its own (password "test"), and without a
// display, so that the keyring's unlock prompt fails at once, as a declined one does.
constexpr const char *kPrivateKeyring = "VESPARO_PRIVATE_KEYRING";

void runInPrivateKeyring()
{
    const QString dbusRunSession = QStandardPaths::findExecutable(u"dbus-run-session"_s);
    if (dbusRunSession.isEmpty() || QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s).isEmpty())
        GTEST_SKIP() << "needs dbus-run-session and gnome-keyring-daemon";
    QTemporaryDir runtime;
    QTemporaryDir data;
    ASSERT_TRUE(runtime.isValid() && data.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPrivateKeyring), u"1"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    environment.insert(u"XDG_DATA_HOME"_s, data.path());
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        dbusRunSession,
        {u"--"_s, u"sh"_s, u"-c"_s,
         u"echo -n test | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null && "
         u"exec \"$0\" --gtest_filter=\"$1\""_s,
         QCoreApplication::applicationFilePath(),
         QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name())});
    ASSERT_TRUE(child.waitForFinished(240'000)) << "the run in a keyring of its own did not end";
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

// The keyring's own calls, as a desktop's lock screen and unlock dialog make them.
class SecretService {
public:
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments) const
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 60'000);
    }

    QDBusObjectPath defaultCollection() const
    {
        const QDBusMessage reply =
            call(u"/org/freedesktop/secrets"_s, kService, u"ReadAlias"_s, {u"default"_s});
        return reply.arguments().value(0).value<QDBusObjectPath>();
    }

    void lock() const
    {
        const QDBusMessage reply = call(u"/org/freedesktop/secrets"_s, kService, u"Lock"_s,
                                        {QVariant::fromValue(QList<QDBusObjectPath>{defaultCollection()})});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // With the keyring's password, as its unlock dialog would, over a session that passes it as it is.
    void unlock() const
    {
        const QDBusMessage opened = call(u"/org/freedesktop/secrets"_s, kService, u"OpenSession"_s,
                                         {u"plain"_s, QVariant::fromValue(QDBusVariant(QString()))});
        ASSERT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
        QDBusArgument secret;
        secret.beginStructure();
        secret << opened.arguments().value(1).value<QDBusObjectPath>() << QByteArray() << QByteArray("test")
               << u"text/plain"_s;
        secret.endStructure();
        const QDBusMessage reply = call(
            u"/org/freedesktop/secrets"_s, u"org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"_s,
            u"UnlockWithMasterPassword"_s,
            {QVariant::fromValue(defaultCollection()), QVariant::fromValue(secret)});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The entries under `key` that the keyring keeps, locked or not: what a read of a locked one hides.
    int kept(const QString &service, const QString &key) const
    {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QMap<QString, QString> attributes{{u"server"_s, service}, {u"user"_s, key}};
        const QDBusMessage reply = call(u"/org/freedesktop/secrets"_s, kService, u"SearchItems"_s,
                                        {QVariant::fromValue(attributes)});
        const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0));
        const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1));
        return int(unlocked.size() + locked.size());
    }

private:
    static inline const QString kService = u"org.freedesktop.Secret.Service"_s;
};

// With the keyring locked and its prompt failing, a start keeps the stored session and signs in with it
// once the keyring is open; a sign-out says the session stays, and no start signs in from it.
TEST(SecureStoreKeyring, ALockedKeyringKeepsTheSessionOutOfReachAndNeverPassesADeleteAsDone)
{
    if (!qEnvironmentVariableIsSet(kPrivateKeyring)) {
        runInPrivateKeyring();
        return;
    }
    ASSERT_TRUE(test::waitUntil(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                u"org.freedesktop.secrets"_s);
        },
        std::chrono::seconds(30)));
    const QString service = u"VesparoKeyringLockTest"_s;
    auto keychain = std::make_shared<KeychainSecureStore>(service);
    auto storage = std::make_shared<SecureStorageProvider>(keychain);
    QTemporaryDir dir;
    auto log = std::make_shared<LogService>();
    auto clock = std::make_shared<test::FakeClock>();
    auto preferences = std::make_shared<SharedPreferencesProvider>(
        std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
    const auto await = [](auto task) { return test::await(std::move(task), std::chrono::seconds(60)); };
    const auto start = [&] {
        auto provider = std::make_shared<FirebaseProvider>(storage, preferences, log,
                                                           IdentitySettings::fromConfig(AppConfig()), clock);
        test::await(provider->init(), std::chrono::seconds(60));
        return provider;
    };
    const FirebaseSignInResponse session{u"h.p.s"_s, u"refresh"_s, u"3600"_s, u"uid-1"_s};
    await(storage->storeSecret(u"AuthInfo"_s, QString::fromUtf8(session.toJson())));
    await(storage->storeSecret(u"NextRefreshTime"_s, iso8601::toLocalString(clock->now().addSecs(1800))));
    const SecretService keyring;

    keyring.lock();
    EXPECT_TRUE(await(keychain->isLocked()));
    EXPECT_THROW(await(storage->getSecret(u"AuthInfo"_s)), SecureStoreLockedError);
    auto first = start();
    EXPECT_EQ(first->authInfo(), std::nullopt);
    // What start-up does when nobody is signed in.
    await(first->logout());
    EXPECT_FALSE(preferences->isMarkedSignedOut());
    EXPECT_EQ(keyring.kept(service, u"AuthInfo"_s), 1);
    keyring.unlock();
    EXPECT_FALSE(await(keychain->isLocked()));
    auto second = start();
    EXPECT_EQ(second->authInfo(), session);

    keyring.lock();
    try {
        await(second->logout());
        ADD_FAILURE() << "a sign-out passed with the keyring locked";
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.text().contains(u"It will not be used to sign you in again."_s))
            << e.text().toStdString();
    }
    EXPECT_EQ(keyring.kept(service, u"AuthInfo"_s), 1);
    EXPECT_EQ(start()->authInfo(), std::nullopt);
    keyring.unlock();
    EXPECT_EQ(start()->authInfo(), std::nullopt);
    EXPECT_EQ(keyring.kept(service, u"AuthInfo"_s), 0);
    EXPECT_EQ(keyring.kept(service, u"NextRefreshTime"_s), 0);
}

} // namespace
} // namespace vesparo
