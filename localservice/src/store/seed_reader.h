#pragma once

#include "store/service_store.h"

#include <QJsonObject>

namespace vesparo::local {

// What the features' seed readers share while one seed is read into a fresh store (see seed_loader.h for
// the seed's shape): the store, the one moment the seed is read at, and the lenient readers of its fields.
class SeedReader {
public:
    explicit SeedReader(ServiceStore &store)
        : m_store(store)
    {}

    ServiceStore &store() { return m_store; }
    ServiceData &data() { return m_store.data(); }
    const QDateTime &now() const { return m_now; }

    [[noreturn]] static void fail(const QString &what);
    static QString text(const QJsonObject &o, const QString &key);
    static QString idOr(const QJsonObject &o, const QString &prefix); // the "id", or a fresh one
    static QDateTime dateOr(const QJsonObject &o, const QString &key, const QDateTime &fallback);
    static QStringList texts(const QJsonObject &o, const QString &key); // a list of texts
    // When a pending invitation expires: in "expires_in_days" days, a week when the seed does not say.
    QDateTime invitationExpiry(const QJsonObject &o) const;

    void requireUser(const QString &id, const QString &where) const;
    void requireGroup(const QString &id, const QString &where) const;

private:
    ServiceStore &m_store;
    const QDateTime m_now = QDateTime::currentDateTimeUtc();
};

// Each feature reads its own part of a seed, in its folder (<feature>/<feature>_seed.cpp).
void readUserSeed(SeedReader &seed, const QJsonObject &user);
void readTeamSeed(SeedReader &seed, const QJsonObject &team, TeamKind kind);
void readCaseSeed(SeedReader &seed, const QJsonObject &record);
void readAllCasesGrantSeed(SeedReader &seed, const QJsonObject &grant);
// The "files" and "folders" of a root: a case, or a user's own tree (`caseId` empty).
void readDocumentSeed(SeedReader &seed, const QJsonObject &root, const QString &ownerId,
                      const QString &rootId, const QString &caseId, const QDateTime &created);
void readReportSeed(SeedReader &seed, const QJsonObject &report, const CaseRecord &record,
                    const QDateTime &created);
// A user's custom report template (after the public ones).
void readTemplateSeed(SeedReader &seed, const QJsonObject &reportTemplate);
void readConversationSeed(SeedReader &seed, const QJsonObject &conversation);
void readUsageSeed(SeedReader &seed, const QJsonObject &entry);
// An organization's credits and plan (billing/billing_seed.cpp), read from its "organizations" entry.
void readBillingAccountSeed(SeedReader &seed, const QJsonObject &organization);
void readReferralSeed(SeedReader &seed, const QJsonObject &entry);

} // namespace vesparo::local
