#pragma once

#include "core/json.h"

namespace vesparo {

// The answer of importing a sign-up profile into the new account.
struct ImportUserProfileResponse {
    std::optional<QString> status{};
    std::optional<QString> userId{};
    std::optional<QString> profileId{};
    std::optional<QString> organizationId{};
    std::optional<QString> organizationName{};
    std::optional<QString> caseId{};
    std::optional<QString> caseName{};
    std::optional<QString> folderId{};
    std::optional<QString> folderName{};

    static ImportUserProfileResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ImportUserProfileResponse &) const = default;
};

} // namespace vesparo
