#pragma once

#include <qcoro/qcorotask.h>

namespace vesparo {

struct GetAppMetaInfoResponse;

// The published app-meta file: the newest build and the service notices.
class AppMetaApi {
public:
    virtual ~AppMetaApi() = default;

    virtual QCoro::Task<GetAppMetaInfoResponse> fetchLatestAppMeta() = 0;
};

} // namespace vesparo
