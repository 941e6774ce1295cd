#pragma once

#include <QUrl>

namespace vesparo {

// The one rule for handing an address to the browser or mail program: only http, https and mailto,
// with a host for the web schemes and, for mail, a recipient or a new message pre-filled with only a
// subject and a text. Everything else (file:, javascript:, custom handlers) is refused.
bool isSafeExternalUrl(const QUrl &url);

// The web part of that rule: a valid http or https address with a host. Addresses from the service
// that are only ever fetched or shown as web pages (page images, exports, links in answers) are held
// to this one, without the mail case.
bool isWebUrl(const QUrl &url);

} // namespace vesparo
