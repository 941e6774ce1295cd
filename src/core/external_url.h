#pragma once

#include <QUrl>

namespace vesparo {

// The one rule for handing an address to the browser or mail program: only http, https and mailto,
// with a host for the web schemes. Everything else (file:, javascript:, custom handlers) is refused.
bool isSafeExternalUrl(const QUrl &url);

} // namespace vesparo
