#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// Fixed answers of the billing that no operation of the client changes.
namespace vesparo::local {

struct PriceFixture {
    QString id;
    double price = 0;
    QString currency;
    qint64 credits = 0;
    bool allowMultipleQuantity = false;
    QString billingCycle;
};

const QList<PriceFixture> &priceList();
const PriceFixture *findPrice(const QString &priceId);
// A referral history for one organization of the user.
QJsonArray referralHistory(const QString &organizationId, const QString &organizationName);

} // namespace vesparo::local
