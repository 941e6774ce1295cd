/*
 * Holds the shared data object and the feature stores over it. A feature store reaches the data
 * through its own data(), which comes back to the service, and asks other features for theirs by
 * the same way. Non-const access raises the revision, const access leaves it alone.
 */
#include "store/service_store.h"

#include "accounts/account_store.h"
#include "accounts/signup_store.h"
#include "billing/billing_store.h"
#include "cases/case_store.h"
#include "conversations/conversation_store.h"
#include "documents/document_store.h"
#include "documents/upload_store.h"
#include "exports/export_store.h"
#include "reports/report_store.h"
#include "store/feature_store.h"
#include "teams/invitation_store.h"
#include "teams/team_store.h"

#include <QDebug>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace vesparo::local {

ServiceData &FeatureStore::data() { return m_service.data(); }
// Constness does not pass through a reference member, so without as_const a mere read would pick
// the overload that raises the revision.
const ServiceData &FeatureStore::data() const { return std::as_const(m_service).data(); }

// Stores declared later are still null while an earlier one is built, so a feature store's
// constructor must not reach for the others.
ServiceStore::ServiceStore()
    : m_accounts(std::make_unique<AccountStore>(*this))
    , m_signups(std::make_unique<SignupStore>(*this))
    , m_teams(std::make_unique<TeamStore>(*this))
    , m_invitations(std::make_unique<InvitationStore>(*this))
    , m_cases(std::make_unique<CaseStore>(*this))
    , m_documents(std::make_unique<DocumentStore>(*this))
    , m_uploads(std::make_unique<UploadStore>(*this))
    , m_reports(std::make_unique<ReportStore>(*this))
    , m_exports(std::make_unique<ExportStore>(*this))
    , m_conversations(std::make_unique<ConversationStore>(*this))
    , m_billing(std::make_unique<BillingStore>(*this))
{}

ServiceStore::~ServiceStore() = default;

// Assigns through data(), so the revision goes up rather than back to 0 and an index over the old
// records can tell that it is stale.
void ServiceStore::clear() { data() = ServiceData{}; }

void ServiceStore::print(const QString &line) const
{
    if (m_console)
        m_console(line);
    else
        qInfo().noquote() << line;
}

QString ServiceStore::newId(const QString &prefix)
{
    // The mask keeps 48 bits, at most 12 hex digits without padding: 255 with the prefix "org"
    // gives "org-ff".
    return prefix + u'-' + QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 16);
}

QString ServiceStore::newToken()
{
    QString token;
    // Padding each 32-bit word to 8 digits fixes the length at 32 characters; 0x1a2b becomes
    // "00001a2b".
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return token;
}

QString ServiceStore::now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

UserRecord &ServiceStore::user(const QString &userId) { return accounts().user(userId); }

const UserRecord &ServiceStore::updateSettings(const QString &userId, const QJsonObject &fields)
{
    return accounts().updateSettings(userId, fields);
}

std::optional<QString> ServiceStore::emailCode(const QString &email) const
{
    return accounts().emailCode(email);
}

void ServiceStore::addShareLink(const QString &inviterId, const QString &entityType, const QString &entityId,
                                const QString &inviteId, const QString &email, const QString &token)
{
    invitations().addShareLink(inviterId, entityType, entityId, inviteId, email, token);
}

} // namespace vesparo::local
