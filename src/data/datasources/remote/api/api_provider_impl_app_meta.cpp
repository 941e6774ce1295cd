#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// The app-meta file

QCoro::Task<GetAppMetaInfoResponse> ApiProviderImpl::fetchLatestAppMeta()
{
    // The time keeps caches from answering with an old file.
    const QString url = m_settings.appMetaUrl + u"?t="_s + QString::number(m_clock->nowMs());
    const auto reply = co_await httpGet(url, kExternal);
    co_return parse<GetAppMetaInfoResponse>(reply, "fetchLatestAppMeta");
}

} // namespace vesparo
