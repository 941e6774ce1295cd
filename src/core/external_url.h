#pragma once

#include <QUrl>

namespace vesparo {

// The one rule for handing an address to the browser or mail program: only http, https and mailto,
// with a host for the web schemes and, for mail, a recipient or a new message pre-filled, with no key
// but a subject and a text either way (a mail program may attach a file named by "attach" and the
// like). Everything else (file:, javascript:, custom handlers) is refused.
bool isSafeExternalUrl(const QUrl &url);

// The web part of that rule: a valid http or https address with a host. Addresses from the service
// that are only ever fetched or shown as web pages (page images, exports) are held to this one,
// without the mail case.
bool isWebUrl(const QUrl &url);

// The rule for a link written in the service's text (report sections, chat answers): a web address, or
// a message to a named recipient that pre-fills nothing but a subject and a text. A message without a
// recipient is only ever one the client writes itself.
bool isServiceTextLink(const QUrl &url);

} // namespace vesparo
