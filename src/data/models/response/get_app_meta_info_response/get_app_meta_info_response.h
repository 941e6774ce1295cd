#pragma once

#include "core/json.h"

#include <optional>

namespace vesparo {

// The public app-meta file: latest build, installer address, maintenance state.
struct GetAppMetaInfoResponse {
    std::optional<QString> version;
    std::optional<qint64> build;
    std::optional<bool> webReloadRequired;
    std::optional<bool> winDownloadRequired;
    std::optional<QString> winInstallerUrl;
    std::optional<bool> underMaintenance;
    std::optional<QString> maintenanceInfo;

    static GetAppMetaInfoResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetAppMetaInfoResponse &) const = default;
};

} // namespace vesparo
