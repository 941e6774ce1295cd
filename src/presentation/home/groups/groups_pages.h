#pragma once

namespace vesparo {

class PageRegistry;

// The user's groups at /home/groups.
void addGroupsPages(PageRegistry &pages);

} // namespace vesparo
