/*
 * Holds the subscription list as one optional member, with the conversions around it.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_organization_subscriptions_response/subscription_response.h"

namespace vesparo {

// An organization's subscriptions.
struct GetOrganizationSubscriptionsResponse {
    // No list and an empty list are different values, and operator== treats them as unequal.
    std::optional<QList<SubscriptionResponse>> subscriptions{};

    // The key given here must match the one in fromMap and toMap.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"subscriptions", &GetOrganizationSubscriptionsResponse::subscriptions);
    }

    static GetOrganizationSubscriptionsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetOrganizationSubscriptionsResponse &) const = default;
};

} // namespace vesparo
