/*
 * Converts an organization's subscription from the service's answer and writes it as a map or
 * text. The two date helpers at the top are declared in the header for other entities too, so a
 * change to them also affects how those parse and compare dates.
 */
#include "domain/entities/subscription/subscription.h"

#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/get_organization_subscriptions_response/subscription_response.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

// QDateTime equality looks at the instant alone, so the kind is compared as well. Only local
// against non-local counts: 12:00 at +02:00 matches 10:00 UTC, while a local time at that same
// instant does not.
bool sameDateTime(const QDateTime &a, const QDateTime &b)
{
    return a == b && (a.timeSpec() == Qt::LocalTime) == (b.timeSpec() == Qt::LocalTime);
}

// The key serves only to name the field in the error message.
QDateTime dateOrEpoch(const std::optional<QString> &text, const char *key)
{
    if (!text)
        return QDateTime::fromSecsSinceEpoch(0);
    const auto parsed = iso8601::parse(*text);
    if (!parsed)
        throw std::invalid_argument(std::string(key) + " is not an ISO-8601 date: " + text->toStdString());
    return *parsed;
}

// Matched by position; the two dates stand side by side and would swap without a compile error.
Subscription Subscription::fromResponse(const SubscriptionResponse &r)
{
    return {r.id.value_or(QString()),
            billingCycleFromWire(r.billingCycle),
            dateOrEpoch(r.currentPeriodStart, "current_period_start"),
            dateOrEpoch(r.currentPeriodEnd, "current_period_end"),
            r.credits.value_or(0),
            r.price.value_or(0.0),
            r.status.value_or(QString()),
            r.quantity.value_or(0)};
}

QString Subscription::getSubscriptionPlanString() const
{
    return QString::number(credits) + u" credits / "_s + toWire(billingCycle);
}

// Written by hand because a defaulted comparison would ignore the kind of the dates. The price is
// compared exactly, without a tolerance.
bool Subscription::operator==(const Subscription &o) const
{
    return id == o.id && billingCycle == o.billingCycle &&
           sameDateTime(currentPeriodStart, o.currentPeriodStart) &&
           sameDateTime(currentPeriodEnd, o.currentPeriodEnd) && credits == o.credits && price == o.price &&
           status == o.status && quantity == o.quantity;
}

JsonMap Subscription::toMap() const
{
    return {{u"id"_s, id},
            {u"billing_cycle"_s, toWire(billingCycle)},
            {u"current_period_start"_s, iso8601::toZoneKeepingString(currentPeriodStart)},
            {u"current_period_end"_s, iso8601::toZoneKeepingString(currentPeriodEnd)},
            {u"credits"_s, credits},
            {u"price"_s, price},
            {u"status"_s, status},
            {u"quantity"_s, quantity}};
}

QString Subscription::toString() const
{
    // The free toString needs its namespace here, since the member of the same name hides it.
    return textForm(u"Subscription",
                    {{u"id", id},
                     {u"billingCycle", vesparo::toString(billingCycle)},
                     {u"currentPeriodStart", iso8601::toZoneKeepingString(currentPeriodStart)},
                     {u"currentPeriodEnd", iso8601::toZoneKeepingString(currentPeriodEnd)},
                     {u"credits", textOf(credits)},
                     {u"price", textOf(price)},
                     {u"status", status},
                     {u"quantity", textOf(quantity)}});
}

} // namespace vesparo
