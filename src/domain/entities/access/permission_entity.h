#pragma once

#include "domain/entities/access/access_entity.h"
#include "domain/enums/member_status.h"
#include "domain/enums/permission_type.h"

namespace vesparo {

struct CasePermissionResponse;
struct GroupPermissionResponse;
struct UserPermissionResponse;

// What every grant of a case has: its id on the service (the one the update and remove calls name) and
// its access. Never used on its own.
struct PermissionEntity {
    QString id;
    AccessEntity access;

    bool operator==(const PermissionEntity &) const = default;
};

// The signed-in user's own grant on a listed case. A row without one counts as owned with no access.
struct CasePermissionEntity : PermissionEntity {
    PermissionType type = PermissionType::owner;

    static CasePermissionEntity fromResponse(const CasePermissionResponse &response);
    // Lenient: a value of another type reads as missing.
    static CasePermissionEntity fromMap(const QJsonObject &map);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CasePermissionEntity &) const = default;
};

// A person a case is shared with; `userId` is empty while the address has no account.
struct UserPermissionEntity : PermissionEntity {
    QString name;
    QString userId;
    QString email;
    MemberStatus status = MemberStatus::pending;

    static UserPermissionEntity fromResponse(const UserPermissionResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UserPermissionEntity &) const = default;
};

// A group a case is shared with, or that all of the user's cases are shared with.
struct GroupPermissionEntity : PermissionEntity {
    QString groupId;
    QString name;

    static GroupPermissionEntity fromResponse(const GroupPermissionResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GroupPermissionEntity &) const = default;
};

size_t qHash(const CasePermissionEntity &permission, size_t seed = 0);
size_t qHash(const UserPermissionEntity &permission, size_t seed = 0);
size_t qHash(const GroupPermissionEntity &permission, size_t seed = 0);

} // namespace vesparo
