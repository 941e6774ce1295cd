#include "billing/billing_fixtures.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace vesparo::local {

const QList<PriceFixture> &priceList()
{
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

QJsonArray referralHistory(const QString &organizationId, const QString &organizationName)
{
    const auto row = [&](const QString &invitee, const QString &date, const QString &status,
                         const QString &note) {
        return QJsonObject{{u"organization_id"_s, organizationId},
                           {u"organization_name"_s, organizationName},
                           {u"invitee_name"_s, invitee},
                           {u"date_referred"_s, date},
                           {u"status"_s, status},
                           {u"note"_s, note}};
    };
    return {
        row(u"Jordan Blake"_s, u"2024-03-02T15:20:00.000Z"_s, u"completed"_s, u"50 credits earned"_s),
        row(u"Priya Shah"_s, u"2024-04-18T10:05:00.000Z"_s, u"pending"_s, u"Waiting for the first report"_s)};
}

} // namespace vesparo::local
