#pragma once

#include <QString>

namespace vesparo::local {

class LocalService;

// The test controls over HTTP, for runs of the program against a service in another process:
//   POST   __test/faults          {"path", "method", "count", "status", "reason", "body", "delay_ms", "drop",
//                                  "etag", "hold"}
//   DELETE __test/faults
//   POST   __test/faults/release  {"released"}  sends the replies held by "hold" faults
//   POST   __test/tokens/expire
//   GET    __test/requests       [{"method", "path", "query", "headers", "body"}]
//   DELETE __test/requests
//   GET    __test/sms/{phone}    {"code"}
//   GET    __test/email/{address} {"code"}   the last e-mail verification code mailed to the address
//   PUT    __test/app-meta       the file's new content
// These requests are neither recorded nor subject to faults.
class TestApi {
public:
    static void registerRoutes(LocalService &service);
    static bool isControlPath(const QString &path) { return path.startsWith(QLatin1String("__test/")); }
};

} // namespace vesparo::local
