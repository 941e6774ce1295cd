#pragma once

#include "domain/entities/app_meta/app_meta_info.h"
#include "domain/entities/invitation/invitation_entity.h"

#include <QList>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo {

// Nothing loaded yet, or signed out.
struct NotificationInitial {
    bool operator==(const NotificationInitial &) const = default;
};

// The held data and the one-shot flags of the emission that carries them. The invitation lists are
// empty until invitations are loaded; the two version flags always come from the last check.
struct NotificationLoadedState {
    std::optional<AppMetaInfo> appMetaInfo;
    QList<InvitationEntity> groups;
    QList<InvitationEntity> organizations;
    QList<InvitationEntity> cases;
    bool loading = false;
    bool acceptInvitationSuccess = false;
    bool declineInvitationSuccess = false;
    bool shouldPopInvitationWindow = false;
    bool newVersionAvailable = false;
    bool mutedVersionAvailable = false;

    qsizetype invitationCount() const { return groups.size() + organizations.size() + cases.size(); }
    bool operator==(const NotificationLoadedState &) const = default;
};

// A handler failed; a loaded state built from what is still held follows at once.
struct NotificationErrorState {
    std::exception_ptr error;
    bool operator==(const NotificationErrorState &) const = default;
};

using NotificationState = std::variant<NotificationInitial, NotificationLoadedState, NotificationErrorState>;

} // namespace vesparo
