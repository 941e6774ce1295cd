/*
 * Reads the app's release and maintenance state from JSON and can write it back as a map or text.
 * The values pass through as received: nothing here compares builds or acts on the flags.
 */
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetAppMetaInfoResponse GetAppMetaInfoResponse::fromMap(const QJsonObject &map)
{
    // Read the calls left to right, then down: that is the declaration order by which the struct
    // is filled. web_reload_required and win_download_required are both optional booleans, so
    // exchanging them would compile and swap their meaning.
    return {json::optString(map, u"version"_s),           json::optInt(map, u"build"_s),
            json::optBool(map, u"web_reload_required"_s), json::optBool(map, u"win_download_required"_s),
            json::optString(map, u"win_installer_url"_s), json::optBool(map, u"under_maintenance"_s),
            json::optString(map, u"maintenance_info"_s)};
}

JsonMap GetAppMetaInfoResponse::toMap() const
{
    return {{u"version"_s, version},
            {u"build"_s, build},
            {u"web_reload_required"_s, webReloadRequired},
            {u"win_download_required"_s, winDownloadRequired},
            {u"win_installer_url"_s, winInstallerUrl},
            {u"under_maintenance"_s, underMaintenance},
            {u"maintenance_info"_s, maintenanceInfo}};
}

QString GetAppMetaInfoResponse::toString() const
{
    // The installer address goes through textOf like the rest, matching its plain field in
    // describe.
    return textForm(u"GetAppMetaInfoResponse", {{u"version", textOf(version)},
                                                {u"build", textOf(build)},
                                                {u"webReloadRequired", textOf(webReloadRequired)},
                                                {u"winDownloadRequired", textOf(winDownloadRequired)},
                                                {u"winInstallerUrl", textOf(winInstallerUrl)},
                                                {u"underMaintenance", textOf(underMaintenance)},
                                                {u"maintenanceInfo", textOf(maintenanceInfo)}});
}

} // namespace vesparo
