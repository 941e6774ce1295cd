#include "app_meta_file.h"

#include "local_service.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

AppMetaFile::AppMetaFile()
    : m_content(R"({"version":"1.0.0","build":1,"web_reload_required":false,"win_download_required":false,)"
                R"("win_installer_url":"","under_maintenance":false,"maintenance_info":""})")
{}

void AppMetaFile::registerRoutes(LocalService &service)
{
    const auto serve = [this](const HttpRequest &, const PathParams &) {
        return HttpResponse::json(200, m_content);
    };
    // Where the storage bucket keeps it, and the short address that `--service` points the client at.
    service.route("GET", u"storage/v1/object/public/app-meta/app-version.json"_s, serve);
    service.route("GET", u"app-meta.json"_s, serve);
}

} // namespace vesparo::local
