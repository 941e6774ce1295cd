#pragma once

namespace vesparo {

class PageRegistry;

// Research at /home/research.
void addResearchPages(PageRegistry &pages);

} // namespace vesparo
