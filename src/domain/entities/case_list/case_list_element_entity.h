#pragma once

#include "domain/entities/access/permission_entity.h"

#include <QDateTime>

namespace vesparo {

struct CaseListResponse;

// One row of the case list with the signed-in user's own grant on it.
struct CaseListElementEntity {
    QString id;
    QString ownerId;
    QString organizationId;
    QString name;
    CasePermissionEntity permission;
    QDateTime dateCreated;
    QDateTime dateUpdated;

    // Never fails on a date: one that is missing or does not parse reads as the epoch. A date given
    // with a zone is kept in UTC, one without as local time.
    static CaseListElementEntity fromResponse(const CaseListResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CaseListElementEntity &) const = default;
};

size_t qHash(const CaseListElementEntity &entity, size_t seed = 0);

} // namespace vesparo
