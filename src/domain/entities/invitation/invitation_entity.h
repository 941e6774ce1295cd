#pragma once

#include "core/json.h"
#include "data/models/response/get_invitations_response/invitation_response.h"

#include <QDateTime>

namespace vesparo {

// One pending invitation of the signed-in user: `id` and `name` are those of the organization, group or
// case invited to.
struct InvitationEntity {
    QString invitationId;
    QString id;
    QString name;
    QDateTime dateExpired;

    // A missing expiry is the epoch; one that is not an ISO-8601 date fails the whole conversion.
    static InvitationEntity fromResponse(const InvitationResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const InvitationEntity &) const = default;
};

} // namespace vesparo
