#pragma once

#include "core/json.h"
#include "data/models/response/group_response/group_response.h"

namespace vesparo {

// A group of the signed-in user; `isOwner` when the user owns it.
struct Group {
    QString id;
    QString name;
    bool isOwner = false;

    static Group fromResponse(const GroupResponse &response);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const Group &) const = default;
};

} // namespace vesparo
