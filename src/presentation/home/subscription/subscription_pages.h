#pragma once

namespace vesparo {

class PageRegistry;

// The subscription and its billing at /home/subscription.
void addSubscriptionPages(PageRegistry &pages);

} // namespace vesparo
