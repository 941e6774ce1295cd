/*
 * Converts between ISO-8601 text and QDateTime. Reading goes through one pattern for the shape,
 * then through QDate and QTime for the ranges; parseStrict only turns an absent result into an
 * exception. Writing picks local time or UTC, both to the millisecond.
 */
#include "core/iso8601.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vesparo::iso8601 {

std::optional<QDateTime> parse(const QString &text)
{
    // Groups 1 to 3 are the date, 4 to 7 hour, minute, second and fraction, 8 the zone. Seconds,
    // fraction and zone may each be missing.
    static const QRegularExpression pattern(
        uR"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?)"
        uR"((Z|z|[+-]\d{2}(?::?\d{2})?)?$)"_s);
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;

    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;

    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        int ms = 0;
        if (m.hasCaptured(7)) {
            // Cuts or pads to three digits, without rounding: "5" becomes 500 ms and "1239"
            // becomes 123 ms.
            const QString fraction = m.captured(7).left(3).leftJustified(3, u'0');
            ms = fraction.toInt();
        }
        const int seconds = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), seconds, ms);
        // The pattern checks only digit counts, so an hour of 25 gets this far and is refused
        // here.
        if (!time.isValid())
            return std::nullopt;
    }

    if (!m.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);

    const QString zone = m.captured(8);
    if (zone.compare(u"Z"_s, Qt::CaseInsensitive) == 0)
        return QDateTime(date, time, QTimeZone::utc());

    const int sign = zone.startsWith(u'-') ? -1 : 1;
    QString digits = zone.mid(1);
    digits.remove(u':');
    const int hours = digits.left(2).toInt();
    // Without the colon, "+05:30" is "0530", giving 5 hours and 30 minutes, or 19800 seconds;
    // "-05" has no minutes and gives -18000.
    const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QDateTime(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60)));
}

FormatError::FormatError(const QString &text)
    : std::runtime_error("Invalid date format: " + text.toStdString())
{}

QDateTime parseStrict(const QString &text)
{
    auto parsed = parse(text);
    if (!parsed)
        throw FormatError(text);
    return *parsed;
}

QString toLocalString(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

QString toUtcString(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + u'Z';
}

QString toZoneKeepingString(const QDateTime &dateTime)
{
    // A time read with "Z" or an offset does not have the LocalTime spec, so it goes out in UTC
    // and its original offset is not kept.
    return dateTime.timeSpec() == Qt::LocalTime ? toLocalString(dateTime) : toUtcString(dateTime);
}

} // namespace vesparo::iso8601
