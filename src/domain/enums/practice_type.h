#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// A new user's professional background, as the sign-up survey asks it. Stored in the sign-up profile's
// "practicing" as the value's name. Reports are offered to legal and medical practitioners only.
enum class PracticeType { legal, medical, others };

// "legal", "medical" or "others"; anything else is no practice type.
std::optional<PracticeType> practiceTypeFromName(const QString &name);
QString practiceTypeName(PracticeType type);

} // namespace vesparo
