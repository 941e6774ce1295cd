#pragma once

#include "presentation/home/subscription/desktop/subscription_desktop_view.h"

namespace vesparo {

// The subscription page at 600 logical pixels and below: "Details" and "Usage".
class SubscriptionMobileView final : public SubscriptionDesktopView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubscriptionMobileView)
public:
    SubscriptionMobileView(SubscriptionContext context, std::optional<QString> selectedId,
                           QList<Organization> organizations, std::function<void(const QString &)> onChanged,
                           QWidget *parent = nullptr);
    ~SubscriptionMobileView() override;
};

} // namespace vesparo
