#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

namespace vesparo {

class AppScope;
class PageRegistry;

// The user's organizations at /home/organizations.
void addOrganizationsPages(PageRegistry &pages);

// What the organizations and groups screens work with, from the application scope.
TeamScreenContext makeTeamScreenContext(AppScope &scope);

} // namespace vesparo
