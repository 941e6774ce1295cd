#include "utils/url_launcher.h"

#include "core/external_url.h"

#include <QDesktopServices>

namespace vesparo {

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}
} // namespace

bool openExternalUrl(const QUrl &url)
{
    if (!isSafeExternalUrl(url))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool openServiceTextLink(const QUrl &url) { return isServiceTextLink(url) && openExternalUrl(url); }

void setExternalUrlOpener(std::function<bool(const QUrl &)> f) { opener() = std::move(f); }

} // namespace vesparo
