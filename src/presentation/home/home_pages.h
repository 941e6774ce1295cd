#pragma once

namespace vesparo {

class PageRegistry;

// The home section: the rule every page under /home passes first, /home itself and the shell around its
// pages.
void addHomePages(PageRegistry &pages);

} // namespace vesparo
