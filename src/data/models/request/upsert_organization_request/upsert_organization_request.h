#pragma once

#include "core/json.h"

namespace vesparo {

// Creates an organization (`id` absent, sent as null) or renames one.
struct UpsertOrganizationRequest {
    std::optional<QString> id{};
    QString name{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UpsertOrganizationRequest::id);
        f.field(u"name", &UpsertOrganizationRequest::name);
    }

    static UpsertOrganizationRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertOrganizationRequest &) const = default;
};

} // namespace vesparo
