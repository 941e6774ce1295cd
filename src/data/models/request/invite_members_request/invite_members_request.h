#pragma once

#include "core/json.h"

namespace vesparo {

// Invites addresses to an organization or a group; each goes out lower-cased, order and duplicates kept.
struct InviteMembersRequest {
    QList<QString> emails{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.email(u"emails", &InviteMembersRequest::emails);
    }

    static InviteMembersRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const InviteMembersRequest &) const = default;
};

} // namespace vesparo
