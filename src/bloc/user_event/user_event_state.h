#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

// No screen reads these states; they exist so that the holder's progress can be followed.
struct UserEventInitial {
    bool operator==(const UserEventInitial &) const = default;
};

struct UserEventTracking {
    bool operator==(const UserEventTracking &) const = default;
};

struct UserEventTracked {
    QString url;
    QString eventName;
    std::optional<JsonMap> data;
    bool operator==(const UserEventTracked &) const = default;
};

struct UserEventError {
    QString message;
    bool operator==(const UserEventError &) const = default;
};

using UserEventState = std::variant<UserEventInitial, UserEventTracking, UserEventTracked, UserEventError>;

} // namespace vesparo
