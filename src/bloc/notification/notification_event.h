#pragma once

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

// Sign-out: forgets the invitations and the version flags; the app-meta record stays for later checks.
struct ClearNotificationsEvent {
    bool operator==(const ClearNotificationsEvent &) const = default;
};

using NotificationEvent = std::variant<CheckVersionNotificationEvent, SetMutedUpdateNotificationBuildNumber,
                                       ClearNotificationsEvent>;

} // namespace vesparo
