#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <initializer_list>
#include <optional>
#include <utility>

namespace vesparo {

class JsonMap;

// "Name(field: value, other: value)", the text form every record shares.
QString textForm(QStringView className, std::initializer_list<std::pair<QStringView, QString>> fields);

inline QString textOf(const QString &v) { return v; }
inline QString textOf(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString textOf(qint64 v) { return QString::number(v); }
inline QString textOf(int v) { return QString::number(v); }
inline QString textOf(double v) { return QString::number(v); }
QString textOf(const JsonMap &map); // its JSON text
template <typename T>
requires requires(const T &t)
{
    {
        t.toString()
        } -> std::convertible_to<QString>;
}
QString textOf(const T &record) { return record.toString(); }
template <typename T> QString textOf(const QList<T> &list)
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < list.size(); ++i)
        out += (i ? QStringLiteral(", ") : QString()) + textOf(list[i]);
    return out + u']';
}
template <typename T> QString textOf(const std::optional<T> &v)
{
    return v ? textOf(*v) : QStringLiteral("null");
}

// Stands in for secrets in text forms and log lines.
inline constexpr QStringView kMask = u"***";

// A secret's text form: the mask when there is a value, "null" when there is none.
inline QString masked(const QString &) { return kMask.toString(); }
template <typename T> QString masked(const std::optional<T> &v)
{
    return v ? kMask.toString() : QStringLiteral("null");
}

// Signed and download addresses carry their credentials in the query: keep where they lead, hide the rest.
inline QString maskedQuery(const QString &address)
{
    const auto query = address.indexOf(u'?');
    return query < 0 ? address : address.left(query + 1) + kMask;
}

inline QString maskedQuery(const std::optional<QString> &address)
{
    return address ? maskedQuery(*address) : QStringLiteral("null");
}

} // namespace vesparo
