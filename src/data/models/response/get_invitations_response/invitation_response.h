#pragma once

#include "core/json.h"

namespace vesparo {

// One pending invitation: `id` and `name` are those of the organization, group or case invited to.
struct InvitationResponse {
    std::optional<QString> invitationId{};
    std::optional<QString> id{};
    std::optional<QString> name{};
    std::optional<QString> dateExpired{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"invitation_id", &InvitationResponse::invitationId);
        f.field(u"id", &InvitationResponse::id);
        f.field(u"name", &InvitationResponse::name);
        f.field(u"date_expired", &InvitationResponse::dateExpired);
    }

    static InvitationResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const InvitationResponse &) const = default;
};

} // namespace vesparo
