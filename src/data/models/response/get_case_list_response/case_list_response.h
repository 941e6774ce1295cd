/*
 * Holds one entry of the case list, with the user's grant embedded as a struct of its own.
 * GetCaseListResponse keeps a list of these and uses this fromMap to build them.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_case_list_response/case_permission_response.h"

namespace vesparo {

// One listed case; the dates stay the ISO-8601 texts received.
struct CaseListResponse {
    std::optional<QString> id{};
    std::optional<QString> ownerId{};
    std::optional<QString> organizationId{};
    std::optional<QString> name{};
    std::optional<CasePermissionResponse> permission{};
    // Since the dates are texts, operator== compares them character by character: the same moment
    // written with Z and with +00:00 counts as different.
    std::optional<QString> dateCreated{};
    std::optional<QString> dateUpdated{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &CaseListResponse::id);
        f.field(u"owner_id", &CaseListResponse::ownerId);
        f.field(u"organization_id", &CaseListResponse::organizationId);
        f.field(u"name", &CaseListResponse::name);
        f.field(u"permission", &CaseListResponse::permission);
        f.field(u"date_created", &CaseListResponse::dateCreated);
        f.field(u"date_updated", &CaseListResponse::dateUpdated);
    }

    static CaseListResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CaseListResponse &) const = default;
};

} // namespace vesparo
