#pragma once

#include <QUrl>

namespace vesparo {

// The one rule for handing an address to the browser or mail program: only http, https and mailto,
// with a host for the web schemes and, for mail, a recipient or a new message pre-filled with only a
// subject and a text. Everything else (file:, javascript:, custom handlers) is refused.
bool isSafeExternalUrl(const QUrl &url);

} // namespace vesparo
