/*
 * Defines a received case that holds its contacts by value, so copying a case copies their sheets
 * too. Equality goes into both contacts as well.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/create_case_response/contact_response.h"

namespace vesparo {

// One whole case as received.
struct CaseResponse {
    // Both contacts can be unset, apart from their own fields being unset: check the contact
    // first, then the field inside it.
    std::optional<ContactResponse> contact{};
    std::optional<ContactResponse> contactSpouse{};
    // The dates are kept as received text, not as date values.
    std::optional<QString> dateCreated{};
    std::optional<QString> dateUpdated{};
    // Optional even though it identifies the case, so check it before using it in a further
    // request.
    std::optional<QString> id{};
    std::optional<QString> name{};
    std::optional<QString> ownerId{};
    std::optional<QString> organizationId{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"contact", &CaseResponse::contact);
        f.field(u"contact_spouse", &CaseResponse::contactSpouse);
        f.field(u"date_created", &CaseResponse::dateCreated);
        f.field(u"date_updated", &CaseResponse::dateUpdated);
        f.field(u"id", &CaseResponse::id);
        f.field(u"name", &CaseResponse::name);
        f.field(u"owner_id", &CaseResponse::ownerId);
        f.field(u"organization_id", &CaseResponse::organizationId);
    }

    static CaseResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CaseResponse &) const = default;
};

} // namespace vesparo
