#pragma once

namespace vesparo {

class PageRegistry;

// The page for a user who may use no module, at /home/restrict.
void addRestrictPages(PageRegistry &pages);

} // namespace vesparo
