#pragma once

#include <QUrl>

#include <functional>

namespace vesparo {

// Opens an address in the external browser or mail program, if `isSafeExternalUrl` allows it.
// Returns whether it was handed on. Every "open in browser" place goes through here.
bool openExternalUrl(const QUrl &url);

// Opens a link clicked in the service's text (sections, chat answers), if `isServiceTextLink` allows it.
bool openServiceTextLink(const QUrl &url);

// Replaces the platform opener, for tests; an empty function restores it.
void setExternalUrlOpener(std::function<bool(const QUrl &)> opener);

} // namespace vesparo
