#pragma once

#include "store/service_records.h"

#include <QHash>

#include <functional>
#include <optional>

namespace vesparo::local {

// Everything the service holds, in insertion order (lists answer in the order things were made).
struct ServiceData {
    QList<UserRecord> users;
    QList<SignupProfileRecord> signupProfiles;
    QList<OrganizationRecord> organizations;
    QList<GroupRecord> groups;
    QList<MemberRecord> members;
    QList<CaseRecord> cases;
    QList<CaseGrant> caseGrants;
    QList<AllCasesGrant> allCasesGrants;
    QList<ShareLink> shareLinks;
    QList<FolderRecord> folders;
    QList<FileRecord> files;
    QList<UploadRecord> uploads;
    QList<ReportRecord> reports;
    QList<TemplateRecord> templates;
    QList<ConversationRecord> conversations;
    QList<CheckoutSession> checkoutSessions;
    QList<UsageEntry> usage;
    QList<UsageEvent> usageEvents;
    // Batch download tokens: the names of the files each one packs.
    QHash<QString, QStringList> batchDownloads;
    // e-mail verification codes by scope (a user id or a sign-up profile id): address and code
    QHash<QString, std::pair<QString, QString>> emailCodes;
};

// The signed-in user's own hold on a case: the one permission a case row carries.
struct CasePermission {
    QString id;
    QString type; // "owner", "user" or "group"
    Access access;
};

// The in-memory data model of the stand-in service with the rules that keep it consistent: who sees
// which case with which access, how invitations turn into memberships and grants. Operations that the
// service refuses throw `ServiceError`.
class ServiceStore {
public:
    ServiceStore();

    const ServiceData &data() const { return m_data; }
    ServiceData &data() { return m_data; }
    void clear();

    // Where the service "sends" its e-mails and prints its links; the console by default.
    void setConsole(std::function<void(const QString &)> console) { m_console = std::move(console); }
    void print(const QString &line) const;

    static QString newId(const QString &prefix);
    static QString newToken();
    static QString now(); // ISO-8601 in UTC with milliseconds

    // Identity.
    QString signIn(const QString &phone); // the number's user, created on its first sign-in
    // The user of an id the identity service issued, created when the store does not know it yet; a
    // known user without a number takes `phone`.
    const UserRecord &ensureUser(const QString &userId, const QString &phone);
    bool isRegistered(const QString &phone) const;
    std::optional<QString> fixedSmsCode(const QString &phone) const;
    QHash<QString, QString> testPhoneNumbers() const; // the configured test numbers and their fixed codes
    std::optional<QString> phoneOf(const QString &userId) const;

    UserRecord &user(const QString &userId); // 404 when unknown
    const UserRecord *findUser(const QString &userId) const;
    const UserRecord *findUserByEmail(const QString &email) const;
    UserRecord &addUser(UserRecord user);

    // Account. Applies "name", "mobile_number" and "email" where the object holds them as texts.
    const UserRecord &updateSettings(const QString &userId, const QJsonObject &fields);
    SignupProfileRecord &signupProfile(const QString &profileId);
    SignupProfileRecord &saveSignupProfile(const QString &profileId, const QJsonObject &fields);
    // Moves a sign-up profile into the account; answers the import record's keys.
    QJsonObject importSignupProfile(const QString &userId, const QString &profileId);
    QString sendEmailCode(const QString &scope, const QString &email);
    bool confirmEmailCode(const QString &scope, const QString &email, const QString &code);
    std::optional<QString> emailCode(const QString &email) const; // the last code mailed to an address

    // Organizations and groups.
    QString teamName(TeamKind kind, const QString &teamId) const;
    QList<const MemberRecord *> activeMemberships(const QString &userId, TeamKind kind) const;
    const MemberRecord *membership(const QString &userId, TeamKind kind, const QString &teamId) const;
    QString upsertTeam(const QString &userId, TeamKind kind, const QString &teamId, const QString &name);
    void deleteGroup(const QString &userId, const QString &groupId);
    QList<const MemberRecord *> members(const QString &userId, TeamKind kind, const QString &teamId) const;
    void invite(const QString &userId, TeamKind kind, const QString &teamId, const QStringList &emails);
    void removeMember(const QString &userId, TeamKind kind, const QString &teamId, const QString &memberId);
    MemberRecord &addMember(MemberRecord member);

    // Invitations.
    // A link for a pending membership or case grant; a fresh random token unless one is given.
    void addShareLink(const QString &inviterId, const QString &entityType, const QString &entityId,
                      const QString &inviteId, const QString &email, const QString &token = {});
    const ShareLink *shareLink(const QString &token) const;
    const ShareLink *shareLinkFor(const QString &email) const; // the newest link sent to an address
    bool acquire(const QString &userId, const QString &token);
    // Pending invitations of a user, by "groups", "organizations" and "cases".
    QJsonObject invitations(const QString &userId) const;
    void respond(const QString &userId, const QString &invitationId, bool accept);

    // Cases.
    QList<std::pair<const CaseRecord *, CasePermission>> caseList(const QString &userId) const;
    std::optional<CasePermission> permission(const QString &userId, const QString &caseId) const;
    // The case, when the user holds at least `level` ("read" or "write") on `feature`; 404 or 403 otherwise.
    const CaseRecord &requireCase(const QString &userId, const QString &caseId, Feature feature,
                                  const QString &level) const;
    const CaseRecord &ownedCase(const QString &userId, const QString &caseId) const; // 404 or 403 otherwise
    const CaseRecord &saveCase(const QString &userId, CaseRecord record);
    void deleteCase(const QString &userId, const QString &caseId);
    QList<const CaseGrant *> grants(const QString &userId, const QString &caseId) const;
    void shareCaseWithGroup(const QString &userId, const QString &caseId, const QString &groupId,
                            const Access &access);
    void shareCaseWithUser(const QString &userId, const QString &caseId, const QString &email,
                           const Access &access);
    void updateGrant(const QString &userId, const QString &caseId, const QString &grantId,
                     const Access &access);
    void removeGrant(const QString &userId, const QString &caseId, const QString &grantId);
    CaseGrant &addGrant(CaseGrant grant);

    QList<const AllCasesGrant *> allCasesGrants(const QString &userId) const;
    void shareAllCases(const QString &userId, const QString &groupId, const Access &access);
    void updateAllCasesGrant(const QString &userId, const QString &grantId, const Access &access);
    void removeAllCasesGrant(const QString &userId, const QString &grantId);

    // Folders and files. A parent is a folder id, a case id (the case's root) or the user's own id (the
    // root of the user's own files). The user's tree lists the own root and the cases folder "0" on top.
    static constexpr QStringView kCasesFolderId = u"0";
    QString documentAccess(const QString &userId, const QString &caseId) const; // for a file's "permission"
    // The user's access to a folder and what it holds: the case's document access, "read" for the cases
    // folder, and in the user's own tree the narrowest permission set on the folder or above it.
    QString folderAccess(const QString &userId, const QString &folderId) const;
    // The case that a parent belongs to (empty in the user's own tree), when the user holds `level` on it.
    QString requireParent(const QString &userId, const QString &parentId, const QString &level) const;
    const FolderRecord &createFolder(const QString &userId, const QString &name, const QString &parentId);
    const FolderRecord *findFolder(const QString &folderId) const;
    const FileRecord &file(const QString &userId, const QString &fileId) const; // 404 unless readable
    FileRecord &writableFile(const QString &userId, const QString &fileId);
    void deleteEntries(const QString &userId, const QStringList &fileIds, const QStringList &folderIds);

    // Uploads.
    const UploadRecord &startUpload(const QString &userId, const QString &filename);
    UploadRecord &upload(const QString &userId, const QString &uploadId); // 404 unless the user's
    const FileRecord &completeUpload(const QString &userId, const QString &uploadId, const QString &folderId,
                                     const QString &path, const QString &filename,
                                     const QList<std::pair<qint64, QString>> &parts);

private:
    MemberRecord &ownedTeamMember(const QString &userId, TeamKind kind, const QString &teamId);
    void bindInvitationsByEmail(const UserRecord &user);
    void removeFolderTree(const QString &folderId);

    ServiceData m_data;
    std::function<void(const QString &)> m_console;
};

} // namespace vesparo::local
