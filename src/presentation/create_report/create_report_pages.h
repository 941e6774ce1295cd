#pragma once

namespace vesparo {

class PageRegistry;

// The first report of a new user at /create-report.
void addCreateReportPages(PageRegistry &pages);

} // namespace vesparo
