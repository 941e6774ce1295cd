/*
 * Converts the way a case is held to its name and back, with toString adding the type's prefix to
 * what nameOf returns.
 */
#include "domain/enums/permission_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString nameOf(PermissionType type)
{
    switch (type) {
    case PermissionType::owner:
        return u"owner"_s;
    case PermissionType::user:
        return u"user"_s;
    case PermissionType::group:
        break;
    }
    return u"group"_s;
}

QString toString(PermissionType type) { return u"PermissionType."_s + nameOf(type); }

PermissionType permissionTypeFromName(const std::optional<QString> &name)
{
    if (name == u"user")
        return PermissionType::user;
    if (name == u"group")
        return PermissionType::group;
    // "owner" has no test of its own; it arrives here after failing the two above.
    return PermissionType::owner;
}

} // namespace vesparo
