#pragma once

#include "core/json.h"
#include "core/text_form.h"

#include <QJsonObject>
#include <QStringView>

#include <concepts>
#include <type_traits>
#include <variant>

// A wire record lists its fields once, in wire order, in a member template
//
//     template <typename Fields> static void describe(Fields &f)
//     {
//         f.field(u"id", &X::id);           // shown as is
//         f.secret(u"token", &X::token);    // masked in the text form
//         f.link(u"url", &X::url);          // the address's query masked in the text form
//         f.email(u"email", &X::email);     // written lower-cased
//     }
//
// and that list drives the strict read, the ordered write and the text form. What a value is (text,
// number, list, nested record, ...) follows from its member's type; an optional member is absent when the
// key is missing or null, a plain one then takes its empty value. The text form names a field by its key in
// camel case unless a label is given. A record's own rules stay in its .cpp.

namespace vesparo {

namespace record_detail {

template <typename T> inline constexpr bool isOptional = false;
template <typename T> inline constexpr bool isOptional<std::optional<T>> = true;
template <typename T> inline constexpr bool isList = false;
template <typename T> inline constexpr bool isList<QList<T>> = true;
template <typename T> inline constexpr bool isVariant = false;
template <typename... T> inline constexpr bool isVariant<std::variant<T...>> = true;

template <typename T>
concept Readable = requires(const QJsonObject &map)
{
    {
        T::fromMap(map)
        } -> std::same_as<T>;
};

// The key as a QString over the field list's literal, without a copy.
QString keyText(QStringView key);
// ", label: " (or "label: " for the first field) of the text form.
void appendLabel(QString &out, bool first, QStringView key, QStringView label);

// The value at `key`: absent when missing or null, a type error when present with another type.
template <typename T> std::optional<T> readValue(const QJsonObject &map, const QString &key)
{
    if constexpr (std::is_same_v<T, QString>)
        return json::optString(map, key);
    else if constexpr (std::is_same_v<T, bool>)
        return json::optBool(map, key);
    else if constexpr (std::is_same_v<T, qint64>)
        return json::optInt(map, key);
    else if constexpr (std::is_same_v<T, double>)
        return json::optDouble(map, key);
    else if constexpr (std::is_same_v<T, QList<QString>>)
        return json::optStringList(map, key);
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return json::optObject(map, key);
    else if constexpr (std::is_same_v<T, JsonMap>) {
        const auto object = json::optObject(map, key);
        return object ? std::optional(JsonMap::fromQJson(*object)) : std::nullopt;
    } else if constexpr (isList<T>)
        return json::optList<typename T::value_type>(map, key, &T::value_type::fromMap);
    else
        return json::optRecord<T>(map, key, &T::fromMap);
}

template <typename M> void readInto(M &member, const QJsonObject &map, const QString &key)
{
    if constexpr (isOptional<M>)
        member = readValue<typename M::value_type>(map, key);
    else if constexpr (Readable<M>) // a nested record always exists: a missing one reads as an empty map
        member = M::fromMap(json::optObject(map, key).value_or(QJsonObject()));
    else
        member = readValue<M>(map, key).value_or(M{});
}

template <typename M> JsonValue wireValue(const M &value)
{
    if constexpr (std::is_same_v<M, QJsonObject>)
        return JsonMap::fromQJson(value);
    else if constexpr (isVariant<M>)
        return std::visit([](const auto &one) { return JsonValue(one.toMap()); }, value);
    else
        return JsonValue(value);
}

template <typename M> JsonValue lowerCased(const M &value)
{
    if constexpr (std::is_same_v<M, QString>)
        return value.toLower();
    else if constexpr (isOptional<M>)
        return value ? lowerCased(*value) : JsonValue();
    else {
        QList<QString> lowered;
        lowered.reserve(value.size());
        for (const auto &item : value)
            lowered.push_back(item.toLower());
        return lowered;
    }
}

template <typename M> QString plainText(const M &value)
{
    if constexpr (std::is_same_v<M, QJsonObject>)
        return textOf(JsonMap::fromQJson(value));
    else if constexpr (isVariant<M>)
        return std::visit([](const auto &one) { return one.toString(); }, value);
    else
        return textOf(value);
}

// The three walks over a record's field list.
template <typename R> struct Reader {
    R &record;
    const QJsonObject &map;

    template <typename M> void field(QStringView key, M R::*member, QStringView = {})
    {
        readInto(record.*member, map, keyText(key));
    }
    template <typename M> void secret(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void link(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void email(QStringView key, M R::*member) { field(key, member); }
};

template <typename R> struct Writer {
    const R &record;
    JsonMap map{};

    template <typename M> void field(QStringView key, M R::*member, QStringView = {})
    {
        map.insert(keyText(key), wireValue(record.*member));
    }
    template <typename M> void secret(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void link(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void email(QStringView key, M R::*member)
    {
        map.insert(keyText(key), lowerCased(record.*member));
    }
};

template <typename R> struct Texter {
    const R &record;
    QString text;
    bool first = true;

    template <typename M> void field(QStringView key, M R::*member, QStringView label = {})
    {
        add(key, label, plainText(record.*member));
    }
    template <typename M> void secret(QStringView key, M R::*member) { add(key, {}, masked(record.*member)); }
    template <typename M> void link(QStringView key, M R::*member)
    {
        add(key, {}, maskedQuery(record.*member));
    }
    template <typename M> void email(QStringView key, M R::*member) { field(key, member); }

    void add(QStringView key, QStringView label, const QString &value)
    {
        appendLabel(text, first, key, label);
        text += value;
        first = false;
    }
};

} // namespace record_detail

// The strict read: field by field in wire order, so a type error names the first bad key.
template <typename R> R readRecord(const QJsonObject &map)
{
    R record{};
    record_detail::Reader<R> reader{record, map};
    R::describe(reader);
    return record;
}

// The ordered write: every key of the list, an absent value as null.
template <typename R> JsonMap writeRecord(const R &record)
{
    record_detail::Writer<R> writer{record};
    R::describe(writer);
    return std::move(writer.map);
}

// "Name(label: value, ...)" with secrets masked.
template <typename R> QString recordText(const R &record, QStringView name)
{
    record_detail::Texter<R> texter{record, name.toString() + u'('};
    R::describe(texter);
    return std::move(texter.text) + u')';
}

} // namespace vesparo

// Defines a record's fromMap, toMap and toString from its field list. The records' definitions are kept
// out of their headers so that a file using a record does not compile its reading and writing.
#define VESPARO_DEFINE_RECORD(X)                                                                             \
    X X::fromMap(const QJsonObject &map) { return ::vesparo::readRecord<X>(map); }                           \
    VESPARO_DEFINE_RECORD_WRITE(X)

// Only toMap and toString: for a record that is only sent, or that reads itself.
#define VESPARO_DEFINE_RECORD_WRITE(X)                                                                       \
    JsonMap X::toMap() const { return ::vesparo::writeRecord(*this); }                                       \
    QString X::toString() const { return ::vesparo::recordText(*this, u"" #X); }                             \
    static_assert(true)
