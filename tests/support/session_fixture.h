#pragma once

#include "core/app_config.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/auth_repository.h"
#include "data/services/dio_service.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"
#include "data/services/phone_validation_service.h"
#include "di/locator.h"
#include "local_service.h"

#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vesparo::test {

// The client's session and HTTP clients wired to a local service on loopback, on a fake clock.
class SessionFixture : public ::testing::Test {
protected:
    static inline const QString kPhone = QStringLiteral("+15550100001");
    static inline const QString kCode = QStringLiteral("246810");

    void SetUp() override
    {
        Locator::reset();
        ASSERT_NE(service.port(), 0);
        service.identity().setTestPhoneNumber(kPhone, kCode);
        AppConfig::setInstance(serviceConfig);

        Locator::registerSingleton(log);
        Locator::registerSingleton(errorHandling);
        // A fire-and-forget request may still log after its test: the receiver ends the connection with
        // the fixture.
        QObject::connect(log.get(), &LogService::entry, &logReceiver,
                         [this](LogService::Level level, const QString &text) {
                             (level == LogService::Level::error ? errors : lines) << text;
                         });
        await(provider->init());
        Locator::registerSingleton(provider);
        dio->initDios(provider, DioSettings::fromConfig(serviceConfig));
        Locator::registerSingleton(dio);
    }

    void TearDown() override
    {
        Locator::reset();
        AppConfig::setInstance(AppConfig());
    }

    FirebaseSignInResponse signIn(const QString &phone = kPhone, const QString &code = kCode)
    {
        const QString sessionInfo = await(provider->sendPhoneVerificationCode(phone));
        return await(provider->signInWithPhoneNumberRest(code, sessionInfo)).value();
    }

    // The demo data and the gateway, for tests of repositories and state holders.
    void useDemoServiceAndGateway()
    {
        service.seedDemo();
        service.identity().setTestPhoneNumber(kPhone, kCode);
        Locator::registerSingletonAs<ApiProvider>(api);
    }

    // The sign-in facade over this fixture's session and phone check.
    std::shared_ptr<AuthRepository> makeAuthRepository() const
    {
        return std::make_shared<AuthRepository>(provider, phoneValidation);
    }

    qsizetype refreshCalls() const { return received(QStringLiteral("securetoken/v1/token")).size(); }
    QList<local::ReceivedRequest> received(const QString &pattern) const
    {
        return service.journal().matching(pattern);
    }

    static QJsonObject object(const QJsonValue &value) { return value.toObject(); }
    static QJsonObject bodyOf(const local::ReceivedRequest &request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

    // A fixed wait, only for asserting that nothing more happens: where there is a condition, wait on it.
    static void settle() { processEventsFor(std::chrono::milliseconds(50)); }

    // Listens from the fixture's construction, so that the clients below are built over its address.
    static AppConfig listening(local::LocalService &service)
    {
        AppConfig config;
        if (service.start(0) != 0)
            config.pointAtService(service.rootUrl());
        return config;
    }

    local::LocalService service;
    AppConfig serviceConfig = listening(service);
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<LogService> log = std::make_shared<LogService>();
    std::shared_ptr<SharedPreferencesProvider> preferences = std::make_shared<SharedPreferencesProvider>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat), log,
        clock);
    // The session is loaded and the HTTP clients are built in SetUp; the objects exist from the start, so
    // that a test's members can be built over them.
    std::shared_ptr<FirebaseProvider> provider =
        std::make_shared<FirebaseProvider>(std::make_shared<SecureStorageProvider>(store), preferences, log,
                                           IdentitySettings::fromConfig(serviceConfig), clock);
    std::shared_ptr<DioService> dio = std::make_shared<DioService>(log, clock);
    std::shared_ptr<ApiProviderImpl> api =
        std::make_shared<ApiProviderImpl>(dio, ApiSettings::fromConfig(serviceConfig), clock);
    std::shared_ptr<PhoneValidationService> phoneValidation =
        std::make_shared<PhoneValidationService>(api, clock);
    // Shows nothing until a test gives it a presenter.
    std::shared_ptr<ErrorHandlingService> errorHandling = std::make_shared<ErrorHandlingService>();
    QStringList lines;
    QStringList errors;
    QObject logReceiver;
};

} // namespace vesparo::test
