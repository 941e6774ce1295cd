#pragma once

#include "store/service_data.h"

#include <functional>
#include <memory>
#include <optional>

namespace vesparo::local {

class AccountStore;
class SignupStore;
class TeamStore;
class InvitationStore;
class CaseStore;
class DocumentStore;
class UploadStore;
class ReportStore;
class ExportStore;
class ConversationStore;
class BillingStore;

// The in-memory data of the stand-in service and one store per feature over it. Each feature store, next
// to its routes in the feature's folder, holds the rules that keep its share of the data consistent (who
// sees which case with which access, how invitations turn into memberships and grants, what a report
// costs) and asks the other features' stores for theirs. Operations that the service refuses throw
// `ServiceError`.
class ServiceStore {
public:
    ServiceStore();
    ~ServiceStore();
    ServiceStore(const ServiceStore &) = delete;
    ServiceStore &operator=(const ServiceStore &) = delete;

    const ServiceData &data() const { return m_data; }
    // Any hand that may change the data moves the revision on, so that indexes over it know to rebuild.
    ServiceData &data()
    {
        ++m_revision;
        return m_data;
    }
    quint64 revision() const { return m_revision; }
    void clear();

    // Where the service "sends" its e-mails and prints its links; the console by default.
    void setConsole(std::function<void(const QString &)> console) { m_console = std::move(console); }
    void print(const QString &line) const;

    static QString newId(const QString &prefix);
    static QString newToken();
    static QString now(); // ISO-8601 in UTC with milliseconds

    AccountStore &accounts() { return *m_accounts; }
    const AccountStore &accounts() const { return *m_accounts; }
    SignupStore &signups() { return *m_signups; }
    const SignupStore &signups() const { return *m_signups; }
    TeamStore &teams() { return *m_teams; }
    const TeamStore &teams() const { return *m_teams; }
    InvitationStore &invitations() { return *m_invitations; }
    const InvitationStore &invitations() const { return *m_invitations; }
    CaseStore &cases() { return *m_cases; }
    const CaseStore &cases() const { return *m_cases; }
    DocumentStore &documents() { return *m_documents; }
    const DocumentStore &documents() const { return *m_documents; }
    UploadStore &uploads() { return *m_uploads; }
    const UploadStore &uploads() const { return *m_uploads; }
    ReportStore &reports() { return *m_reports; }
    const ReportStore &reports() const { return *m_reports; }
    ExportStore &exports() { return *m_exports; }
    const ExportStore &exports() const { return *m_exports; }
    ConversationStore &conversations() { return *m_conversations; }
    const ConversationStore &conversations() const { return *m_conversations; }
    BillingStore &billing() { return *m_billing; }
    const BillingStore &billing() const { return *m_billing; }

    // Shortcuts for tests that arrange or read the data of a running service.
    UserRecord &user(const QString &userId);
    const UserRecord &updateSettings(const QString &userId, const QJsonObject &fields);
    std::optional<QString> emailCode(const QString &email) const;
    void addShareLink(const QString &inviterId, const QString &entityType, const QString &entityId,
                      const QString &inviteId, const QString &email, const QString &token = {});

private:
    ServiceData m_data;
    quint64 m_revision = 0;
    std::function<void(const QString &)> m_console;
    std::unique_ptr<AccountStore> m_accounts;
    std::unique_ptr<SignupStore> m_signups;
    std::unique_ptr<TeamStore> m_teams;
    std::unique_ptr<InvitationStore> m_invitations;
    std::unique_ptr<CaseStore> m_cases;
    std::unique_ptr<DocumentStore> m_documents;
    std::unique_ptr<UploadStore> m_uploads;
    std::unique_ptr<ReportStore> m_reports;
    std::unique_ptr<ExportStore> m_exports;
    std::unique_ptr<ConversationStore> m_conversations;
    std::unique_ptr<BillingStore> m_billing;
};

} // namespace vesparo::local
