#pragma once

namespace vesparo {

class PageRegistry;

// The case list at /home/cases and the pages of one case (documents, reports, a report, contact).
void addCasesPages(PageRegistry &pages);

} // namespace vesparo
