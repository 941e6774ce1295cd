#include "presentation/home/subscription/shared/checkout_address.h"

#include "core/external_url.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace vesparo {

bool isAllowedCheckoutAddress(const QUrl &url)
{
    if (!isWebUrl(url) || !url.userInfo().isEmpty())
        return false;
    if (url.scheme().toLower() == u"https"_s)
        return true;
    if (url.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace vesparo
