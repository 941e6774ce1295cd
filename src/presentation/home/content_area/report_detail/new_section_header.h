#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// Checks a new section's header on submission: the error text to show, or none when `text` (trimmed) may
// be added. The comparison with the existing headers is exact and case-sensitive.
std::optional<QString> validateNewSectionHeader(const QString &text, const QList<QString> &existingHeaders);

} // namespace vesparo
