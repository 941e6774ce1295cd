#pragma once

namespace vesparo {

class PageRegistry;

// Sign-up at /signup.
void addSignupPages(PageRegistry &pages);

} // namespace vesparo
