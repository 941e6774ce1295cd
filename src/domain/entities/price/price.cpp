/*
 * Works out what a number of units of a plan costs and words it for display. The total is rounded
 * to cents before it becomes text, because the text form shows as many digits as the double needs.
 * The rest brings a plan in from its response and writes it out as a map or text.
 */
#include "domain/entities/price/price.h"

#include "core/text_form.h"
#include "data/models/response/get_prices_response/price_response.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

double roundToCents(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    // 3 × 10.3 becomes 3090 after rounding, then 30.9.
    return std::round(amount * 100.0) / 100.0;
}

QString shortestAmountText(double amount)
{
    // Without this, "inf" would be taken for a whole amount below and come out as "inf.0".
    if (!std::isfinite(amount))
        return QString::number(amount);
    QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString wholeAmountText(double amount)
{
    if (!std::isfinite(amount))
        return QString::number(amount);
    // Halves are settled before formatting: 2.5 becomes 3 and -2.5 becomes -3.
    return QString::number(std::round(amount), 'f', 0);
}

Price Price::fromResponse(const PriceResponse &r)
{
    return {r.priceId.value_or(QString()),           r.price.value_or(0.0),
            r.currency.value_or(QString()),          r.credits.value_or(0),
            r.allowMultipleQuantity.value_or(false), billingCycleFromWire(r.billingCycle)};
}

double Price::totalFor(qint64 quantity) const { return roundToCents(price * double(quantity)); }

QString Price::getPriceString(qint64 quantity, bool showPrice) const
{
    const QString credit = QString::number(credits * quantity);
    if (!showPrice)
        return credit + u" credits / "_s + toWire(billingCycle);
    // Two units of 500 credits at 49.0 give 1000 credits and 98.0. Capitals are for display here;
    // the field and the map keep the currency as it came.
    return credit + u" credits ("_s + shortestAmountText(totalFor(quantity)) + u" "_s + currency.toUpper() +
           u") / "_s + toWire(billingCycle);
}

JsonMap Price::toMap() const
{
    return {{u"price_id"_s, priceId},
            {u"price"_s, price},
            {u"currency"_s, currency},
            {u"credits"_s, credits},
            {u"allow_multiple_quantity"_s, allowMultipleQuantity},
            {u"billing_cycle"_s, toWire(billingCycle)}};
}

QString Price::toString() const
{
    return textForm(u"Price", {{u"priceId", priceId},
                               {u"price", textOf(price)},
                               {u"currency", currency},
                               {u"credits", textOf(credits)},
                               {u"allowMultipleQuantity", textOf(allowMultipleQuantity)},
                               {u"billingCycle", vesparo::toString(billingCycle)}});
}

} // namespace vesparo
