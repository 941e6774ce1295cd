#pragma once

#include "domain/entities/app_meta/app_meta_info.h"
#include "domain/entities/invitation/invitation_entity.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AppMetaApi;
class AuthRepository;
class SharedPreferencesProvider;
class TeamApi;

// The signed-in user's pending invitations, by kind, each list in the service's order.
struct PendingInvitations {
    QList<InvitationEntity> groups;
    QList<InvitationEntity> organizations;
    QList<InvitationEntity> cases;
    bool operator==(const PendingInvitations &) const = default;
};

// The pending invitations and the answers to them, the published app-meta file and the build the user
// put off with "Later". Holds nothing of its own; the user id comes from the held session at each call.
class NotificationRepository {
public:
    // Without `auth` nobody counts as signed in.
    NotificationRepository(std::shared_ptr<AppMetaApi> api, std::shared_ptr<TeamApi> teams,
                           std::shared_ptr<SharedPreferencesProvider> preferences,
                           std::shared_ptr<AuthRepository> auth);
    virtual ~NotificationRepository();

    // Three empty lists, without a request, when nobody is signed in. An expiry that is not a date fails
    // the whole load.
    virtual QCoro::Task<PendingInvitations> getInvitations();
    // Whether the answer was sent: with nobody signed in nothing is.
    virtual QCoro::Task<bool> respondToInvitation(bool accept, QString invitationId);

    virtual QCoro::Task<AppMetaInfo> fetchLatestAppMetaInfo();
    // Re-reads the store from disk first, so a build muted by another running copy counts too. 0 when none.
    virtual QCoro::Task<qint64> getLatestMutedBuildNumber();
    virtual QCoro::Task<> setMutedUpdateNotificationBuildNumber(qint64 buildNumber);

private:
    std::shared_ptr<AppMetaApi> m_api;
    std::shared_ptr<TeamApi> m_teams;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
    std::shared_ptr<AuthRepository> m_auth;
};

} // namespace vesparo
