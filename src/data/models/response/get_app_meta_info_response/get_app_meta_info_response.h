/*
 * Holds the release and maintenance facts of the app, with each one optional. fromMap fills the
 * struct, describe lists its keys, and deciding what to do with the flags is left to the caller.
 */
#pragma once

#include "core/json.h"

#include <optional>

namespace vesparo {

// The public app-meta file: latest build, installer address, maintenance state.
struct GetAppMetaInfoResponse {
    std::optional<QString> version;
    std::optional<qint64> build;
    // Three states: true, false and no value. A bare test of the optional asks only whether a
    // value came, so a received false would pass it; use value_or(false) or compare the value.
    std::optional<bool> webReloadRequired;
    std::optional<bool> winDownloadRequired;
    std::optional<QString> winInstallerUrl;
    std::optional<bool> underMaintenance;
    std::optional<QString> maintenanceInfo;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"version", &GetAppMetaInfoResponse::version);
        f.field(u"build", &GetAppMetaInfoResponse::build);
        f.field(u"web_reload_required", &GetAppMetaInfoResponse::webReloadRequired);
        f.field(u"win_download_required", &GetAppMetaInfoResponse::winDownloadRequired);
        f.field(u"win_installer_url", &GetAppMetaInfoResponse::winInstallerUrl);
        f.field(u"under_maintenance", &GetAppMetaInfoResponse::underMaintenance);
        f.field(u"maintenance_info", &GetAppMetaInfoResponse::maintenanceInfo);
    }

    static GetAppMetaInfoResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetAppMetaInfoResponse &) const = default;
};

} // namespace vesparo
