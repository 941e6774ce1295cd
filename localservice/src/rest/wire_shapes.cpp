/*
 * Shared conversions from stored values to JSON, which write empty text as null and times in UTC.
 */
#include "rest/wire_shapes.h"

namespace vesparo::local::wire {

QJsonValue orNull(const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QString iso(const QDateTime &time) { return time.toUTC().toString(Qt::ISODateWithMs); }

QJsonObject texts(const QJsonObject &source, std::span<const char16_t *const> keys)
{
    QJsonObject out;
    for (const auto *key : keys) {
        const auto name = QString::fromUtf16(key);
        const auto value = source.value(name);
        // A key missing from the source goes out as null and is not left out.
        out.insert(name, value.isString() ? value : QJsonValue());
    }
    return out;
}

} // namespace vesparo::local::wire
