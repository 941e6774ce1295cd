#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vesparo::iso8601 {

// A text that had to be an ISO-8601 date-time and is not.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString &text);
};

// Reads every ISO-8601 form the service sends: "Z" or "+hh:mm"/"+hhmm"/"+hh" offsets, no zone (local
// time), fractions of up to 6 digits (kept to the millisecond), a "T" or a blank between date and time,
// and a date alone (local midnight). Anything else is absent.
std::optional<QDateTime> parse(const QString &text);

// The same as `parse`, but a text that does not parse throws `FormatError`.
QDateTime parseStrict(const QString &text);

// Local time without a zone designator, with milliseconds: "2024-03-05T14:07:09.120".
QString toLocalString(const QDateTime &dateTime);

// UTC with milliseconds and "Z": "2024-03-05T13:07:09.120Z".
QString toUtcString(const QDateTime &dateTime);

// Keeps how the time was given: a local time stays local without a zone, any other goes out in UTC.
QString toZoneKeepingString(const QDateTime &dateTime);

} // namespace vesparo::iso8601
