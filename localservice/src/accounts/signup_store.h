#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

// Sign-up profiles: what a visitor fills in before the account exists, moved into the account on import.
class SignupStore final : public FeatureStore {
public:
    explicit SignupStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    // What the firm that an import creates starts with: enough for any public template's report.
    static constexpr qint64 kFirstReportCredits = 20;

    SignupProfileRecord &signupProfile(const QString &profileId); // 404 when unknown
    // A new profile when `profileId` is empty; otherwise the profile's keys updated from `fields`.
    SignupProfileRecord &saveSignupProfile(const QString &profileId, const QJsonObject &fields);
    // Moves a sign-up profile into the account; answers the import record's keys.
    QJsonObject importSignupProfile(const QString &userId, const QString &profileId);
};

} // namespace vesparo::local
