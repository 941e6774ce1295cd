// The usage CSV writer: whatever the texts of the history hold (commas, quotes, line breaks, any
// character), a CSV reader gets every field back as it was, and the saved bytes decode to the same text.

#include "fuzz_support.h"
#include "presentation/home/subscription/shared/usage_csv.h"

#include <QStringDecoder>

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {

// RFC 4180 reading: quoted fields with doubled quotes; records end at a line feed outside quotes.
QList<QStringList> readCsv(const QString &csv)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < csv.size() && csv.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    row << field;
    rows << row;
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fields are separated by a 0 byte, entries hold five texts and a number of credits.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parts = text.split(QChar(0));
    QList<UsageHistoryEntity> history;
    for (qsizetype i = 0; i + 4 < parts.size(); i += 5) {
        UsageHistoryEntity entry;
        entry.date = QDateTime::fromSecsSinceEpoch(qint64(qHash(parts[i])) % 4'000'000'000LL, Qt::UTC);
        entry.user = parts[i + 1];
        entry.caseName = parts[i + 2];
        entry.reportType = parts[i + 3];
        entry.reportName = parts[i + 4];
        entry.credits = qint64(parts[i].size()) - 3;
        history << entry;
    }
    for (const QString &field : parts) {
        const QList<QStringList> back = readCsv(escapeCsvField(field));
        fuzz::check(back.size() == 1 && back[0] == QStringList{field}, "a field reads back whole", field);
    }
    const QString csv = convertUsageDataToCsv(history);
    if (history.isEmpty()) {
        fuzz::check(csv.isEmpty(), "no entries give no text");
        return 0;
    }
    const QList<QStringList> rows = readCsv(csv);
    fuzz::check(rows.size() == history.size() + 1, "one line per entry after the header", csv);
    for (qsizetype i = 0; i < history.size(); ++i) {
        const QStringList &row = rows[i + 1];
        fuzz::check(row.size() == rows[0].size(), "every line has the header's fields", csv);
        for (const QString &name :
             {history[i].user, history[i].caseName, history[i].reportType, history[i].reportName})
            fuzz::check(row.contains(name), "every text comes back as one field", name + u"\n"_s + csv);
    }
    const QByteArray bytes = encodeCsv(csv);
    const bool latin1 = std::all_of(csv.begin(), csv.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    const QString decoded = latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    fuzz::check(decoded == csv, "the saved bytes decode to the text", csv);
    return 0;
}
