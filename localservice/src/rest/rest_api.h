#pragma once

#include "http_server.h"

#include <QString>

#include <functional>
#include <optional>

namespace vesparo::local {

class LocalService;
class ServiceStore;

// Answers the user id of a request's valid bearer token, or nothing (the request is then refused with 401).
using Authenticator = std::function<std::optional<QString>(const HttpRequest &)>;

// Serves every REST operation of the service over `store`: the main interface at the service's root
// (users/{uid}/…, signup/…, invitation/token/…), the second interface under "api/v1/" and the pre-signed
// storage address of part uploads. `store` must outlive `service`.
void installRestApi(LocalService &service, ServiceStore &store, Authenticator authenticatedUser);

} // namespace vesparo::local
