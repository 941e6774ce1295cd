#pragma once

#include "bloc/contact_info/contact_info_bloc.h"
#include "bloc/report_detail/report_detail_bloc.h"
#include "core/app_config.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/contact_info_repository.h"
#include "data/repositories/documents_repository.h"
#include "data/repositories/report_detail_repository.h"
#include "data/services/dio_service.h"
#include "data/services/log_service.h"
#include "data/services/phone_validation_service.h"
#include "store/demo_seed.h"

#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace vesparo::test {

// Another person's client on the same service, beside the one under test: its own keychain, session,
// HTTP clients and the report detail and contact state holders a case shell of theirs would have. It
// reaches the service as that program would, over loopback with its own tokens; it shares nothing with the
// application under test.
class OtherClient {
public:
    // Signs `account` in with its fixed code, at the service `AppConfig::instance()` points at.
    explicit OtherClient(const local::SeedAccount &account)
    {
        dio->initDios(provider, DioSettings::fromConfig(AppConfig::instance()));
        api = std::make_shared<ApiProviderImpl>(dio, ApiSettings::fromConfig(AppConfig::instance()));
        await(provider->init());
        const QString sessionInfo = await(provider->sendPhoneVerificationCode(account.phone));
        signedIn = await(provider->signInWithPhoneNumberRest(account.smsCode, sessionInfo)).has_value();
        auto phones = std::make_shared<PhoneValidationService>(api);
        auth = std::make_shared<AuthRepository>(provider, phones);
        reports = std::make_shared<ReportDetailRepository>(api, api, api, provider, QUrl());
        reportBloc = ReportDetailBloc::create<ReportDetailBloc>(reports, Clock::system());
        contactBloc = ContactInfoBloc::create<ContactInfoBloc>(
            auth, std::make_shared<ContactInfoRepository>(auth, api));
        documents = std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl());
    }
    ~OtherClient()
    {
        reportBloc->close();
        contactBloc->close();
    }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    QTemporaryDir dir;
    std::shared_ptr<LogService> log = std::make_shared<LogService>();
    std::shared_ptr<FirebaseProvider> provider = std::make_shared<FirebaseProvider>(
        std::make_shared<SecureStorageProvider>(std::make_shared<InMemorySecureStore>()),
        std::make_shared<SharedPreferencesProvider>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat), log,
            Clock::system()),
        log, IdentitySettings::fromConfig(AppConfig::instance()));
    std::shared_ptr<DioService> dio = std::make_shared<DioService>(log);
    std::shared_ptr<ApiProviderImpl> api;
    std::shared_ptr<AuthRepository> auth;
    std::shared_ptr<ReportDetailRepository> reports;
    std::shared_ptr<ReportDetailBloc> reportBloc;
    std::shared_ptr<ContactInfoBloc> contactBloc;
    // Their documents, read and written as their client does.
    std::shared_ptr<DocumentsRepository> documents;
    bool signedIn = false;
};

} // namespace vesparo::test
