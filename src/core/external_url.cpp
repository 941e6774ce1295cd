#include "core/external_url.h"

#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

bool isMailUrl(const QUrl &url) { return url.isValid() && url.scheme().toLower() == u"mailto"_s; }

// A mail program reads more keys than the subject and the text: "attach" (and its spellings) hands it a
// file of this machine, "cc" and "bcc" add recipients the user never sees in the link.
bool prefillsOnlySubjectAndBody(const QUrl &url)
{
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    return std::all_of(items.cbegin(), items.cend(), [](const auto &item) {
        const QString key = item.first.toLower();
        return key == u"subject"_s || key == u"body"_s;
    });
}

bool hasRecipient(const QUrl &url) { return !url.path().trimmed().isEmpty(); }

} // namespace

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

bool isSafeExternalUrl(const QUrl &url)
{
    if (isWebUrl(url))
        return true;
    if (!isMailUrl(url) || !prefillsOnlySubjectAndBody(url))
        return false;
    // Without a recipient only a pre-filled message is worth opening.
    return hasRecipient(url) || !QUrlQuery(url).isEmpty();
}

bool isServiceTextLink(const QUrl &url)
{
    return isWebUrl(url) || (isMailUrl(url) && hasRecipient(url) && prefillsOnlySubjectAndBody(url));
}

} // namespace vesparo
