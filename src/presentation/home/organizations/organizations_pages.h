#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

namespace vesparo {

class AppRouter;
class AppScope;
class PageRegistry;

// The user's organizations at /home/organizations.
void addOrganizationsPages(PageRegistry &pages);

// What the organizations and groups screens work with, from the application scope (and the window's
// keeper of unsaved drafts, which `router` holds; none without it).
TeamScreenContext makeTeamScreenContext(AppScope &scope, AppRouter *router = nullptr);

} // namespace vesparo
