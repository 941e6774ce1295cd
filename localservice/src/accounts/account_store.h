#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

#include <optional>

namespace vesparo::local {

// The accounts: users by phone number, their settings, the e-mail codes the service mails, and the usage
// events the client posts.
class AccountStore final : public FeatureStore {
public:
    explicit AccountStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    QString signIn(const QString &phone); // the number's user, created on its first sign-in
    // The user of an id the identity service issued, created when the store does not know it yet (not
    // registered until a sign-up profile is imported); a known user without a number takes `phone`.
    const UserRecord &ensureUser(const QString &userId, const QString &phone);
    // Whether the number belongs to an account: seeded, or made by importing a sign-up profile.
    bool isRegistered(const QString &phone) const;
    std::optional<QString> fixedSmsCode(const QString &phone) const;
    QHash<QString, QString> testPhoneNumbers() const; // the configured test numbers and their fixed codes
    std::optional<QString> phoneOf(const QString &userId) const;

    UserRecord &user(const QString &userId); // 404 when unknown
    const UserRecord *findUser(const QString &userId) const;
    const UserRecord *findUserByEmail(const QString &email) const;
    UserRecord &addUser(UserRecord user);

    // Applies "name", "mobile_number" and "email" where the object holds them as texts.
    const UserRecord &updateSettings(const QString &userId, const QJsonObject &fields);

    // E-mail verification, scoped to an account or a sign-up profile.
    QString sendEmailCode(const QString &scope, const QString &email);
    bool confirmEmailCode(const QString &scope, const QString &email, const QString &code);
    std::optional<QString> emailCode(const QString &email) const; // the last code mailed to an address

    void recordUsageEvent(UsageEvent event);
};

} // namespace vesparo::local
