#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace vesparo {

// "Name(field: value, other: value)", the text form every record shares.
QString textForm(QStringView className, std::initializer_list<std::pair<QStringView, QString>> fields);

inline QString textOf(const QString &v) { return v; }
inline QString textOf(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString textOf(qint64 v) { return QString::number(v); }
inline QString textOf(int v) { return QString::number(v); }
inline QString textOf(double v) { return QString::number(v); }
template <typename T>
QString textOf(const std::optional<T> &v)
{
    return v ? textOf(*v) : QStringLiteral("null");
}

// Stands in for secrets in text forms and log lines.
inline constexpr QStringView kMask = u"***";

} // namespace vesparo
