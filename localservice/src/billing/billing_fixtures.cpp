/*
 * Holds the fixed price list and finds a price by its id, giving null when there is none.
 */
#include "billing/billing_fixtures.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

const QList<PriceFixture> &priceList()
{
    // Built once and never changed, so pointers from findPrice stay valid between calls.
    static const QList<PriceFixture> prices{
        {u"price-starter-month"_s, 49.0, u"usd"_s, 100, false, u"month"_s},
        {u"price-team-month"_s, 29.99, u"usd"_s, 250, true, u"month"_s},
        {u"price-team-year"_s, 299.0, u"usd"_s, 3000, true, u"year"_s},
    };
    return prices;
}

const PriceFixture *findPrice(const QString &priceId)
{
    for (const auto &p : priceList()) {
        if (p.id == priceId)
            return &p;
    }
    return nullptr;
}

} // namespace vesparo::local
