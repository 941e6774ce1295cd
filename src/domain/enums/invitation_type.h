#pragma once

namespace vesparo {

// What an invitation row invites into; chooses the row's icon.
enum class InvitationType { organizationInvitation, groupInvitation, caseInvitation, unknown };

} // namespace vesparo
