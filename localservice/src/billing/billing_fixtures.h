#pragma once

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

// The plans every organization is offered, monthly and yearly, single and multi-unit.
const QList<PriceFixture> &priceList();
const PriceFixture *findPrice(const QString &priceId);

} // namespace vesparo::local
