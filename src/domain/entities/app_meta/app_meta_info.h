/*
 * Holds the app's version, update and maintenance details as plain values that need no check for
 * absence.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"

namespace vesparo {

// The app-meta file with every field defaulted.
struct AppMetaInfo {
    QString version;
    qint64 build = 0;
    bool webReloadRequired = false;
    bool winDownloadRequired = false;
    QString winInstallerUrl;
    bool underMaintenance = false;
    QString maintenanceInfo;

    static AppMetaInfo fromResponse(const GetAppMetaInfoResponse &response);
    // Goes through the response type, so a JSON object and a parsed reply get their defaults from
    // the same place, fromResponse().
    static AppMetaInfo fromMap(const QJsonObject &map)
    {
        return fromResponse(GetAppMetaInfoResponse::fromMap(map));
    }
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AppMetaInfo &) const = default;
};

} // namespace vesparo
