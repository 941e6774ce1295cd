#pragma once

namespace vesparo {

class PageRegistry;

// The phone number and code entry at /login.
void addLoginPages(PageRegistry &pages);

} // namespace vesparo
