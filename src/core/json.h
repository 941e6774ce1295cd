#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace vesparo {

// A present JSON value of the wrong type. The message names the key and what was expected.
class JsonTypeError : public std::runtime_error {
public:
    JsonTypeError(const QString &key, const char *expected, const QJsonValue &found);
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

// The strict reader: a missing key or null reads as absent; any other type than the expected one throws.
namespace json {

std::optional<QString> optString(const QJsonObject &map, const QString &key);
std::optional<bool> optBool(const QJsonObject &map, const QString &key);
// Any JSON number; a fraction is dropped.
std::optional<qint64> optInt(const QJsonObject &map, const QString &key);
std::optional<double> optDouble(const QJsonObject &map, const QString &key);
std::optional<QJsonObject> optObject(const QJsonObject &map, const QString &key);
std::optional<QJsonArray> optArray(const QJsonObject &map, const QString &key);

// A list of records; each element must be an object and is read with `fromMap`.
template <typename T, typename FromMap>
std::optional<QList<T>> optList(const QJsonObject &map, const QString &key, FromMap fromMap)
{
    auto array = optArray(map, key);
    if (!array)
        return std::nullopt;
    QList<T> out;
    out.reserve(array->size());
    for (const auto &item : *array) {
        if (!item.isObject())
            throw JsonTypeError(key, "a list of objects", item);
        out.push_back(fromMap(item.toObject()));
    }
    return out;
}

template <typename T, typename FromMap>
std::optional<T> optRecord(const QJsonObject &map, const QString &key, FromMap fromMap)
{
    auto object = optObject(map, key);
    if (!object)
        return std::nullopt;
    return fromMap(*object);
}

std::optional<QList<QString>> optStringList(const QJsonObject &map, const QString &key);

// Parses a reply body that must be one JSON object.
QJsonObject parseObject(const QByteArray &body);

} // namespace json

class JsonMap;
class JsonValue;
using JsonList = std::vector<JsonValue>;

// A JSON value whose objects keep insertion order on the wire.
class JsonValue {
public:
    JsonValue() = default; // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool v)
        : m_value(v)
    {}
    JsonValue(int v)
        : m_value(qint64(v))
    {}
    JsonValue(qint64 v)
        : m_value(v)
    {}
    JsonValue(double v)
        : m_value(v)
    {}
    JsonValue(const char *) = delete; // say u"…"_s
    JsonValue(QString v)
        : m_value(std::move(v))
    {}
    JsonValue(JsonMap map);
    JsonValue(JsonList list);
    template <typename T> JsonValue(const std::optional<T> &v)
    {
        if (v)
            *this = JsonValue(*v);
    }
    JsonValue(const QList<QString> &list);
    // A record writes itself as its map; a list of records as a list of maps.
    template <typename T>
    requires requires(const T &t) { t.toMap(); }
    JsonValue(const T &record)
        : JsonValue(record.toMap())
    {}
    template <typename T>
    requires requires(const T &t) { t.toMap(); }
    JsonValue(const QList<T> &records)
    {
        JsonList out;
        out.reserve(records.size());
        for (const auto &record : records)
            out.emplace_back(record.toMap());
        m_value = std::make_shared<const JsonList>(std::move(out));
    }
    static JsonValue fromQJson(const QJsonValue &value);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    QJsonValue toQJson() const;
    void write(QByteArray &out) const;

    bool operator==(const JsonValue &other) const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<const JsonMap>,
                 std::shared_ptr<const JsonList>>
        m_value;
};

// The ordered writer: keys go out in the order they were inserted.
class JsonMap {
public:
    JsonMap() = default;
    JsonMap(std::initializer_list<std::pair<QString, JsonValue>> entries);

    JsonMap &insert(const QString &key, JsonValue value);
    const std::vector<std::pair<QString, JsonValue>> &entries() const { return m_entries; }
    const JsonValue *find(const QString &key) const;
    bool isEmpty() const { return m_entries.empty(); }
    qsizetype size() const { return qsizetype(m_entries.size()); }

    QByteArray toJson() const;
    QJsonObject toQJson() const;
    static JsonMap fromQJson(const QJsonObject &object);

    bool operator==(const JsonMap &) const = default;

private:
    std::vector<std::pair<QString, JsonValue>> m_entries;
};

QByteArray toJson(const JsonList &list);

} // namespace vesparo
