#include "data/models/request/share_case_request/user_permission_request.h"

namespace vesparo {

// A grant names its person by address; the user id is never known here.
bool UserPermissionRequest::operator==(const UserPermissionRequest &other) const
{
    return email == other.email && access == other.access;
}

} // namespace vesparo
