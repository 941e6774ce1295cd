#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vesparo::iso8601 {

// Reads every ISO-8601 form the service sends: "Z" or "+hh:mm"/"+hhmm"/"+hh" offsets, no zone (local
// time), fractions of up to 6 digits (kept to the millisecond), a "T" or a blank between date and time,
// and a date alone (local midnight). Anything else is absent.
std::optional<QDateTime> parse(const QString &text);

// Local time without a zone designator, with milliseconds: "2024-03-05T14:07:09.120".
QString toLocalString(const QDateTime &dateTime);

// UTC with milliseconds and "Z": "2024-03-05T13:07:09.120Z".
QString toUtcString(const QDateTime &dateTime);

} // namespace vesparo::iso8601
