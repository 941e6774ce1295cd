#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <span>

// The JSON shapes in which the service answers are built from the stored records, each feature's in its
// folder (<feature>/<feature>_wire.h); these are the pieces they share.
namespace vesparo::local::wire {

QJsonValue orNull(const QString &text);
QString iso(const QDateTime &time); // ISO-8601 in UTC with milliseconds

// The `keys` of `source` in that order, each a text or null: records kept as they came over the wire
// (contact sheets, sign-up profiles) go out with only texts in them.
QJsonObject texts(const QJsonObject &source, std::span<const char16_t *const> keys);

} // namespace vesparo::local::wire
