#pragma once

#include "core/json.h"

namespace vesparo {

// One membership of a group; status and role stay raw texts.
struct GroupMemberResponse {
    std::optional<QString> id{};
    std::optional<QString> userId{};
    std::optional<QString> name{};
    std::optional<QString> groupId{};
    std::optional<QString> status{};
    std::optional<QString> email{};
    std::optional<QString> role{};

    static GroupMemberResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupMemberResponse &) const = default;
};

} // namespace vesparo
