#pragma once

#include <stdexcept>

namespace vesparo {

// The identity service refused the session's refresh token for good (expired, revoked, or its user
// disabled or deleted). The session is forgotten and the user signed out with one notice, so a request
// that fails with this error shows nothing of its own.
class SessionExpiredError : public std::runtime_error {
public:
    SessionExpiredError()
        : std::runtime_error("Your session has expired. Please sign in again.")
    {}
};

} // namespace vesparo
