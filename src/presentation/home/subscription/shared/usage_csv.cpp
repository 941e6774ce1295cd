/*
 * Turns usage entries into CSV text, that text into file bytes, and a chosen name into the path to
 * write; none of the steps keeps state.
 */
#include "presentation/home/subscription/shared/usage_csv.h"

#include <QFileInfo>

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

QString escapeCsvField(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n'))
        return field;
    QString inner = field;
    // Inner quotes are doubled before the outer ones go on, or those would be doubled too: Lee
    // "Jo" becomes "Lee ""Jo""".
    inner.replace(u"\""_s, u"\"\""_s);
    return u'"' + inner + u'"';
}

QString convertUsageDataToCsv(const QList<UsageHistoryEntity> &history)
{
    if (history.isEmpty())
        return {};
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QStringList lines{u"Date,User,Case Name,Report Type,Report Name,Credits"_s};
    for (const auto &e : history) {
        // The date pattern and the number can't produce a comma or quote, so only the texts are
        // escaped.
        lines << QStringList{locale.toString(e.date, u"yyyy-MM-dd HH:mm:ss"_s),
                             escapeCsvField(e.user),
                             escapeCsvField(e.caseName),
                             escapeCsvField(e.reportType),
                             escapeCsvField(e.reportName),
                             QString::number(e.credits)}
                     .join(u',');
    }
    return lines.join(u'\n');
}

QByteArray encodeCsv(const QString &csv)
{
    // A single character such as € (U+20AC) switches the whole text to UTF-8.
    const bool latin1 = std::all_of(csv.cbegin(), csv.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    return latin1 ? csv.toLatin1() : csv.toUtf8();
}

QString csvSavePath(const QString &chosen)
{
    // A folder handed back is left as it is, so that writing to it fails and says so.
    const QFileInfo info(chosen);
    // "report" and "report." both become "report.csv", while "report.txt" stays.
    if (!info.suffix().isEmpty() || info.isDir())
        return chosen;
    return chosen.endsWith(u'.') ? chosen + u"csv"_s : chosen + u".csv"_s;
}

} // namespace vesparo
