/*
 * Describes a case as two nested contact sheets plus the case's own texts, with describe tying
 * each member to its JSON key.
 */
#pragma once

#include "core/json.h"
#include "data/models/request/contact_request/contact_request.h"

namespace vesparo {

// A whole case: creates one when `id` is empty, replaces the stored case otherwise.
struct CreateCaseRequest {
    // Both sheets are held by value, so a case has two even when no spouse is known; that one
    // simply has unset members.
    ContactRequest contact{};
    ContactRequest contactSpouse{};
    QString dateCreated{};
    QString dateUpdated{};
    QString id{};
    QString name{};
    QString ownerId{};
    // The one optional among the case's own texts, so no organization can be told from an empty
    // one.
    std::optional<QString> organizationId{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"contact", &CreateCaseRequest::contact);
        f.field(u"contact_spouse", &CreateCaseRequest::contactSpouse);
        f.field(u"date_created", &CreateCaseRequest::dateCreated);
        f.field(u"date_updated", &CreateCaseRequest::dateUpdated);
        f.field(u"id", &CreateCaseRequest::id);
        f.field(u"name", &CreateCaseRequest::name);
        f.field(u"owner_id", &CreateCaseRequest::ownerId);
        f.field(u"organization_id", &CreateCaseRequest::organizationId);
    }

    static CreateCaseRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateCaseRequest &) const = default;
};

} // namespace vesparo
