#pragma once

namespace vesparo {

class PageRegistry;
struct PageContext;
struct RouteMatch;

// The sign-in choice at /auth.
void addAuthPages(PageRegistry &pages);

// The loads of every page a sign-in can start from (the sign-in choice, the code entry, sign-up and the
// report a visitor starts before signing in): the log line, the campaign values and the visitor id of
// the link that brought them.
void enterSignInPage(const PageContext &context, const RouteMatch &match);

} // namespace vesparo
