#pragma once

#include <QString>
#include <QtGlobal>

#include <variant>

namespace vesparo {

// Reads the installed build, fetches the app-meta file unless the held one may be used, and works out
// the two version flags.
struct CheckVersionNotificationEvent {
    bool useCached = false;
    bool operator==(const CheckVersionNotificationEvent &) const = default;
};

// "Later" on the update banner: the build to stay quiet about.
struct SetMutedUpdateNotificationBuildNumber {
    qint64 buildNumber = 0;
    bool operator==(const SetMutedUpdateNotificationBuildNumber &) const = default;
};

// Fetches the pending invitations; the loaded state asks for the invitation window when `force` is set
// or anything is pending.
struct LoadInvitationNotificationsEvent {
    bool force = false;
    bool operator==(const LoadInvitationNotificationsEvent &) const = default;
};

// An answer from the invitation window; the invitations are loaded again after it.
struct RespondToInvitationEvent {
    QString invitationId{};
    bool accept = false;
    bool operator==(const RespondToInvitationEvent &) const = default;
};

// Joins the organization that a sign-up link invited into, through its pending invitation.
struct AcceptOrganizationInvitationById {
    QString organizationId{};
    bool operator==(const AcceptOrganizationInvitationById &) const = default;
};

// Sign-out: forgets the invitations and the version flags; the app-meta record stays for later checks.
struct ClearNotificationsEvent {
    bool operator==(const ClearNotificationsEvent &) const = default;
};

using NotificationEvent = std::variant<CheckVersionNotificationEvent, SetMutedUpdateNotificationBuildNumber,
                                       LoadInvitationNotificationsEvent, RespondToInvitationEvent,
                                       AcceptOrganizationInvitationById, ClearNotificationsEvent>;

} // namespace vesparo
