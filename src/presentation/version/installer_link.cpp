/*
 * Parses the trimmed text strictly, refuses anything invalid or not https, and otherwise returns
 * the opener's own result.
 */
#include "presentation/version/installer_link.h"

#include "utils/url_launcher.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

bool openInstallerUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s)
        return false;
    return openExternalUrl(url);
}

} // namespace vesparo
