#pragma once

#include <QString>

namespace vesparo {

// The case features that carry their own access, in this order.
enum class FeatureType { document, report, contact };

QString toString(FeatureType type);

} // namespace vesparo
