#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// What a grant allows on one feature of a case, in this order.
enum class AccessType { read, write, none };

// "AccessType.read"
QString toString(AccessType type);
// The wire name: "read", "write" or "none".
QString nameOf(AccessType type);
// Only the exact names count; anything else, absent included, allows nothing.
AccessType accessTypeFromName(const std::optional<QString> &name);

} // namespace vesparo
