#pragma once

#include "store/service_records.h"

namespace vesparo::local {

// Fixed answers of the service that no operation of the client changes.
struct PriceFixture {
    QString id;
    double price = 0;
    QString currency;
    qint64 credits = 0;
    bool allowMultipleQuantity = false;
    QString billingCycle;
};

// The public, read-only report templates, one per report type.
QList<TemplateRecord> publicTemplates();
const QList<PriceFixture> &priceList();
const PriceFixture *findPrice(const QString &priceId);
// A referral history for one organization of the user.
QJsonArray referralHistory(const QString &organizationId, const QString &organizationName);

} // namespace vesparo::local
