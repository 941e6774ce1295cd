#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

namespace vesparo::local {

// Invitations: pending memberships of a team and pending case grants, each with a link whose token the
// invitee may resolve without an account and acquire after signing in. An invitation also binds to an
// account whose e-mail address it names.
class InvitationStore final : public FeatureStore {
public:
    explicit InvitationStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    // A link for a pending membership or case grant; a fresh random token unless one is given.
    void addShareLink(const QString &inviterId, const QString &entityType, const QString &entityId,
                      const QString &inviteId, const QString &email, const QString &token = {});
    const ShareLink *shareLink(const QString &token) const;
    const ShareLink *shareLinkFor(const QString &email) const; // the newest link sent to an address
    QString entityName(const ShareLink &link) const;           // the name of the team or case it invites to
    void dropLinks(const QString &inviteId);
    void dropLinksTo(const QString &entityType, const QString &entityId);

    bool acquire(const QString &userId, const QString &token);
    // Gives the invitations sent to the user's address before the account had it to the account.
    void bindInvitationsByEmail(const UserRecord &user);
    // Pending invitations of a user, by "groups", "organizations" and "cases".
    QJsonObject invitations(const QString &userId) const;
    void respond(const QString &userId, const QString &invitationId, bool accept);
};

} // namespace vesparo::local
