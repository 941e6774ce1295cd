/*
 * Adds no behaviour of its own: the constructor passes its arguments on to the shared view with
 * the mobile layout, and that choice alone brings the narrower margins and shorter tab names.
 */
#include "presentation/home/subscription/mobile/subscription_mobile_view.h"

namespace vesparo {

SubscriptionMobileView::SubscriptionMobileView(SubscriptionContext context, std::optional<QString> selectedId,
                                               QList<Organization> organizations,
                                               std::function<void(const QString &)> onChanged,
                                               QWidget *parent)
    : SubscriptionDesktopView(Layout::mobile, std::move(context), std::move(selectedId),
                              std::move(organizations), std::move(onChanged), parent)
{}

SubscriptionMobileView::~SubscriptionMobileView() = default;

} // namespace vesparo
