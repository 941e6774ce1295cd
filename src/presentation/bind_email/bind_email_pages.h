#pragma once

namespace vesparo {

class PageRegistry;

// The invitation link at /bind_email and the invitation check after sign-in at /bind_email_check.
void addBindEmailPages(PageRegistry &pages);

} // namespace vesparo
