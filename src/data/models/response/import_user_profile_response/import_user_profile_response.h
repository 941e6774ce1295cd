/*
 * Carries the status of a profile import with the ids and names it reports. Each part is optional
 * by itself, so the type does not promise that an id comes with its name, or that a given status
 * comes with any id.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// The answer of importing a sign-up profile into the new account.
struct ImportUserProfileResponse {
    std::optional<QString> status{};
    std::optional<QString> userId{};
    std::optional<QString> profileId{};
    // From here on the fields run in id and name pairs, for organization, case and folder.
    // `fromMap` relies on that order.
    std::optional<QString> organizationId{};
    std::optional<QString> organizationName{};
    std::optional<QString> caseId{};
    std::optional<QString> caseName{};
    std::optional<QString> folderId{};
    std::optional<QString> folderName{};

    // Gives visitors the same nine keys, each tied to its member by pointer, so the order of these
    // lines does not decide which value goes where.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"status", &ImportUserProfileResponse::status);
        f.field(u"user_id", &ImportUserProfileResponse::userId);
        f.field(u"profile_id", &ImportUserProfileResponse::profileId);
        f.field(u"organization_id", &ImportUserProfileResponse::organizationId);
        f.field(u"organization_name", &ImportUserProfileResponse::organizationName);
        f.field(u"case_id", &ImportUserProfileResponse::caseId);
        f.field(u"case_name", &ImportUserProfileResponse::caseName);
        f.field(u"folder_id", &ImportUserProfileResponse::folderId);
        f.field(u"folder_name", &ImportUserProfileResponse::folderName);
    }

    static ImportUserProfileResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ImportUserProfileResponse &) const = default;
};

} // namespace vesparo
