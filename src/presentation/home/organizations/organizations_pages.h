#pragma once

namespace vesparo {

class PageRegistry;

// The user's organizations at /home/organizations.
void addOrganizationsPages(PageRegistry &pages);

} // namespace vesparo
