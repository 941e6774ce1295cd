#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// How often a plan bills and grants its credits. The name is both the wire text and the period word of
// the plan texts ("500 credits / month").
enum class BillingCycle { month, year, unknown };

QString toWire(BillingCycle cycle);
// Matched exactly, case included: "Month", any other text or none is `unknown`.
BillingCycle billingCycleFromWire(const std::optional<QString> &text);
// "BillingCycle.month".
QString toString(BillingCycle cycle);

} // namespace vesparo
