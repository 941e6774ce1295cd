#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// A checkout session's status; travels as the value's name.
enum class SessionStatus { open, complete, expired, unknown };

QString toWire(SessionStatus status);
// Any other text, or none, is `unknown`.
SessionStatus sessionStatusFromWire(const std::optional<QString> &text);

} // namespace vesparo
