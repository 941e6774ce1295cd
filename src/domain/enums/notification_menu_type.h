#pragma once

namespace vesparo {

// The two entries of the notification bell's menu.
enum class NotificationMenuType { invitation, versionUpdate };

} // namespace vesparo
