#pragma once

#include "domain/entities/usage/usage_history_entity.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vesparo {

// A field enclosed in double quotes (inner quotes doubled) when it holds a comma, a quote or a line feed.
QString escapeCsvField(const QString &field);

// The usage history as CSV text: a header line and one line per entry, joined by line feeds, with no
// line break after the last; the empty text for no entries.
QString convertUsageDataToCsv(const QList<UsageHistoryEntity> &history);

// The bytes of the saved file: one byte per character when every character is at most U+00FF (Latin-1),
// otherwise the whole text as UTF-8 without a byte-order mark, so that no character is ever cut.
QByteArray encodeCsv(const QString &csv);

// The path to save to: with ".csv" added when the chosen name has no extension (a native dialog may hand
// the name back as typed, whatever its filter).
QString csvSavePath(const QString &chosen);

} // namespace vesparo
