#pragma once

#include <QUrl>

namespace vesparo {

// Whether a payment page address that came from the service may go to the browser: https with a host,
// or plain http only to this machine's loopback (the local service's own page).
bool isAllowedCheckoutAddress(const QUrl &url);

} // namespace vesparo
