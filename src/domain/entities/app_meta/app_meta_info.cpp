/*
 * Builds the app-meta value from a reply whose fields may be absent, and writes it out as a JSON
 * map or as readable text. Absence ends in fromResponse(): missing texts become empty, a missing
 * build becomes 0 and missing flags become false.
 */
#include "domain/entities/app_meta/app_meta_info.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

AppMetaInfo AppMetaInfo::fromResponse(const GetAppMetaInfoResponse &r)
{
    // Filled by position in the order of the header's members. An empty reply gives build 0 with
    // no reload, no download and no maintenance, so missing data does not switch a flag on.
    return {r.version.value_or(QString()),         r.build.value_or(0),
            r.webReloadRequired.value_or(false),   r.winDownloadRequired.value_or(false),
            r.winInstallerUrl.value_or(QString()), r.underMaintenance.value_or(false),
            r.maintenanceInfo.value_or(QString())};
}

JsonMap AppMetaInfo::toMap() const
{
    // Numbers and flags keep their JSON types here, whereas toString() turns them into text first.
    return {{u"version"_s, version},
            {u"build"_s, build},
            {u"web_reload_required"_s, webReloadRequired},
            {u"win_download_required"_s, winDownloadRequired},
            {u"win_installer_url"_s, winInstallerUrl},
            {u"under_maintenance"_s, underMaintenance},
            {u"maintenance_info"_s, maintenanceInfo}};
}

QString AppMetaInfo::toString() const
{
    return textForm(u"AppMetaInfo", {{u"version", version},
                                     {u"build", textOf(build)},
                                     {u"webReloadRequired", textOf(webReloadRequired)},
                                     {u"winDownloadRequired", textOf(winDownloadRequired)},
                                     {u"winInstallerUrl", winInstallerUrl},
                                     {u"underMaintenance", textOf(underMaintenance)},
                                     {u"maintenanceInfo", maintenanceInfo}});
}

} // namespace vesparo
