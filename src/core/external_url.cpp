#include "core/external_url.h"

#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// A mail address without a recipient only opens a new message for the user to address, so it is safe when
// it pre-fills nothing but the subject and the text.
bool isPrefilledMessageOnly(const QUrl &url)
{
    if (!url.hasQuery())
        return false;
    const auto items = QUrlQuery(url).queryItems();
    if (items.isEmpty())
        return false;
    return std::all_of(items.cbegin(), items.cend(), [](const auto &item) {
        const QString key = item.first.toLower();
        return key == u"subject"_s || key == u"body"_s;
    });
}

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
    if (url.isValid() && url.scheme().toLower() == u"mailto"_s)
        return !url.path().isEmpty() || isPrefilledMessageOnly(url);
    return false;
}

} // namespace vesparo
