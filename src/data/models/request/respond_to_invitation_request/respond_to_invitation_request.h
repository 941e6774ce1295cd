/*
 * Holds the answer to an invitation as one flag under the key "accept".
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// Accepts or declines an invitation.
struct RespondToInvitationRequest {
    // Starts as false, so a request built without a choice declines.
    bool accept = false;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"accept", &RespondToInvitationRequest::accept);
    }

    // Static, since it builds a new record rather than filling an existing one.
    static RespondToInvitationRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const RespondToInvitationRequest &) const = default;
};

} // namespace vesparo
