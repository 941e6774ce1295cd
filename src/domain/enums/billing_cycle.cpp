/*
 * Converts a billing cycle to its wire text and back. The reader compares with toWire's own
 * output, so each spelling is kept in one place.
 */
#include "domain/enums/billing_cycle.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toWire(BillingCycle cycle)
{
    switch (cycle) {
    case BillingCycle::month:
        return u"month"_s;
    case BillingCycle::year:
        return u"year"_s;
    case BillingCycle::unknown:
        break;
    }
    return u"unknown"_s;
}

BillingCycle billingCycleFromWire(const std::optional<QString> &text)
{
    if (!text)
        return BillingCycle::unknown;
    // A new cycle must join this list too, or its text would read as `unknown`.
    for (auto c : {BillingCycle::month, BillingCycle::year}) {
        if (*text == toWire(c))
            return c;
    }
    return BillingCycle::unknown;
}

QString toString(BillingCycle cycle) { return u"BillingCycle."_s + toWire(cycle); }

} // namespace vesparo
