/*
 * Converts the dates of folders and files between text and QDateTime.
 */
#include "domain/entities/documents/document_fields.h"

#include "core/iso8601.h"

namespace vesparo {

QDateTime DocumentFields::readDate(const std::optional<QString> &text)
{
    if (!text)
        return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    const auto date = iso8601::parseStrict(*text);
    // 12:00+02:00 is held as 10:00 UTC; a local time stays unconverted.
    return date.timeSpec() == Qt::LocalTime ? date : date.toUTC();
}

QString DocumentFields::writeDate(const QDateTime &date) { return iso8601::toZoneKeepingString(date); }

} // namespace vesparo
