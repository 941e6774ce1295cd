/*
 * Holds three separate lists of invitations, each of them optional, and ties each to its JSON key.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_invitations_response/invitation_response.h"

namespace vesparo {

// The signed-in user's pending invitations, by kind.
struct GetInvitationsResponse {
    // An InvitationResponse has no field for its kind, so the list it sits in is what tells it.
    // Keep that in mind when merging the lists.
    std::optional<QList<InvitationResponse>> groups{};
    std::optional<QList<InvitationResponse>> organizations{};
    std::optional<QList<InvitationResponse>> cases{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"groups", &GetInvitationsResponse::groups);
        f.field(u"organizations", &GetInvitationsResponse::organizations);
        f.field(u"cases", &GetInvitationsResponse::cases);
    }

    static GetInvitationsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetInvitationsResponse &) const = default;
};

} // namespace vesparo
