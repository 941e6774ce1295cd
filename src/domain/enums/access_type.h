#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// The access of a grant to one case feature; travels as the value's name.
enum class AccessType { read, write, none };

QString name(AccessType type);
// The exact name ("read", "write", "none"), else `none` (also when absent).
AccessType accessTypeFromName(const std::optional<QString> &name);
QString toString(AccessType type);

} // namespace vesparo
