#pragma once

#include "core/json.h"
#include "data/models/response/create_case_response/contact_response.h"

namespace vesparo {

// One whole case as received.
struct CaseResponse {
    std::optional<ContactResponse> contact{};
    std::optional<ContactResponse> contactSpouse{};
    std::optional<QString> dateCreated{};
    std::optional<QString> dateUpdated{};
    std::optional<QString> id{};
    std::optional<QString> name{};
    std::optional<QString> ownerId{};
    std::optional<QString> organizationId{};

    static CaseResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CaseResponse &) const = default;
};

} // namespace vesparo
