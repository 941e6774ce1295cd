#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace vesparo {

// Opens an address in the external browser or mail program, if `isSafeExternalUrl` allows it.
// Returns whether it was handed on. Every "open in browser" place goes through here.
//
// Where the desktop's opener can only fail after it was handed the address (xdg-open without a browser),
// that late failure goes to the handler set with `setExternalUrlFailureHandler`, with `failureMessage`
// (empty: the handler's own words).
//
// `outcome`, when given and the address was handed on, is told once whether it opened: soon after the
// call where the opener answers at once, and where xdg-open took it, when xdg-open ends, or once it has run
// `kOpenerSettled` without failing (it then waits on the browser it started). So a caller that must not
// act on an address that never opened (the documents' selection ends with its download) waits for it.
using ExternalUrlOutcome = std::function<void(bool opened)>;
bool openExternalUrl(const QUrl &url, const QString &failureMessage = {}, ExternalUrlOutcome outcome = {});
inline constexpr std::chrono::milliseconds kOpenerSettled{4000};

// Opens a link clicked in the service's text (sections, chat answers), if `isServiceTextLink` allows it.
bool openServiceTextLink(const QUrl &url);

// Replaces the platform opener, for tests; an empty function restores it.
void setExternalUrlOpener(std::function<bool(const QUrl &)> opener);

// Told when an address that was handed on did not open after all. Set once by the app.
using ExternalUrlFailureHandler = std::function<void(const QUrl &url, const QString &message)>;
void setExternalUrlFailureHandler(ExternalUrlFailureHandler handler);

// How many handed-on addresses are still being watched for a late failure.
int externalUrlOpensWatched();

} // namespace vesparo
