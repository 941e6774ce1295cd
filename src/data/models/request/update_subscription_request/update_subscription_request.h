#pragma once

#include "core/json.h"

namespace vesparo {

// Changes the plan or the number of units of a subscription.
struct UpdateSubscriptionRequest {
    QString priceId{};
    qint64 quantity = 0;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"price_id", &UpdateSubscriptionRequest::priceId);
        f.field(u"quantity", &UpdateSubscriptionRequest::quantity);
    }

    static UpdateSubscriptionRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateSubscriptionRequest &) const = default;
};

} // namespace vesparo
