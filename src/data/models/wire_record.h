#pragma once

#include "core/json.h"
#include "core/text_form.h"

#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

// Small pieces shared by the wire records: nested records and lists of records on the ordered writer, and
// their text forms.
namespace vesparo::wire {

template <typename T> JsonValue mapOf(const std::optional<T> &record) {
    return record ? JsonValue(record->toMap()) : JsonValue();
}

template <typename T> JsonValue mapList(const QList<T> &records) {
    JsonList out;
    out.reserve(size_t(records.size()));
    for (const auto &r : records)
        out.emplace_back(r.toMap());
    return JsonValue(std::move(out));
}

template <typename T> JsonValue mapList(const std::optional<QList<T>> &records) {
    return records ? mapList(*records) : JsonValue();
}

template <typename T> QString textOfRecord(const std::optional<T> &record) {
    return record ? record->toString() : QStringLiteral("null");
}

// "[a, b]": texts as they are, records through their own text form.
template <typename T> QString textOfList(const QList<T> &items) {
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += u", ";
        if constexpr (std::is_same_v<T, QString>)
            out += items[i];
        else
            out += items[i].toString();
    }
    return out + u']';
}

template <typename T> QString textOfList(const std::optional<QList<T>> &items) {
    return items ? textOfList(*items) : QStringLiteral("null");
}

// A secret: its presence shows, its value never does.
inline QString masked(const std::optional<QString> &secret) {
    return secret ? kMask.toString() : QStringLiteral("null");
}

// Signed and download addresses carry their credentials in the query: keep where they lead, hide the rest.
inline QString maskedQuery(const QString &address) {
    const auto query = address.indexOf(u'?');
    return query < 0 ? address : address.left(query + 1) + kMask;
}

inline QString maskedQuery(const std::optional<QString> &address) {
    return address ? maskedQuery(*address) : QStringLiteral("null");
}

} // namespace vesparo::wire
