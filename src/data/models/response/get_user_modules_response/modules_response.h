#pragma once

#include "core/json.h"

namespace vesparo {

// The seven module switches as sent; absent or null means off.
struct ModulesResponse {
    std::optional<bool> cases{};
    std::optional<bool> documents{};
    std::optional<bool> research{};
    std::optional<bool> groups{};
    std::optional<bool> organizations{};
    std::optional<bool> subscription{};
    std::optional<bool> referral{};

    static ModulesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ModulesResponse &) const = default;
};

} // namespace vesparo
