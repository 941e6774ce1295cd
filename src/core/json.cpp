/*
 * Reads typed fields out of Qt's JSON objects and writes JSON whose keys stay in insertion order.
 * The json:: readers share one rule: a missing or null field is absent, while a field of the wrong
 * type throws JsonTypeError. On the writing side, JsonValue and JsonMap call each other
 * recursively to serialise, compare and convert nested data. Converting to or from QJsonObject
 * gives up the insertion order, because Qt keeps its keys sorted.
 */
#include "core/json.h"

#include <QVariant>

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Names the kind of value for error messages, in the same wording as the "expected" texts passed
// by the readers.
const char *typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a bool";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a text";
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}

// Folds a missing key and an explicit null into Undefined, so the readers need only one test for
// absence.
QJsonValue present(const QJsonObject &map, const QString &key)
{
    auto it = map.constFind(key);
    if (it == map.constEnd() || it->isNull() || it->isUndefined())
        return QJsonValue(QJsonValue::Undefined);
    return *it;
}
} // namespace

// The message carries the key and the type found but not the value, so the content of a reply does
// not end up in error texts.
JsonTypeError::JsonTypeError(const QString &key, const char *expected, const QJsonValue &found)
    : std::runtime_error(QStringLiteral("type error at \"%1\": expected %2, found %3")
                             .arg(key, QLatin1String(expected), QLatin1String(typeName(found)))
                             .toStdString())
    , m_key(key)
{}

namespace json {

// An empty text counts as present and is returned as such; only a missing key or null gives
// nullopt.
std::optional<QString> optString(const QJsonObject &map, const QString &key)
{
    auto v = present(map, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        throw JsonTypeError(key, "a text", v);
    return v.toString();
}

std::optional<bool> optBool(const QJsonObject &map, const QString &key)
{
    auto v = present(map, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isBool())
        throw JsonTypeError(key, "a bool", v);
    return v.toBool();
}

std::optional<qint64> optInt(const QJsonObject &map, const QString &key)
{
    auto v = present(map, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isDouble())
        throw JsonTypeError(key, "a number", v);
    const double d = v.toDouble();
    // The limit lies just below 2^53 (about 9.007e15), up to which a double holds every whole
    // number exactly. It also keeps the cast to qint64 below within range.
    if (!std::isfinite(d) || std::abs(d) > 9.0e15)
        throw JsonTypeError(key, "a whole number in range", v);
    // Fractions are cut towards zero, not refused: 3.9 gives 3 and -3.9 gives -3.
    return qint64(std::trunc(d));
}

std::optional<double> optDouble(const QJsonObject &map, const QString &key)
{
    auto v = present(map, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isDouble())
        throw JsonTypeError(key, "a number", v);
    return v.toDouble();
}

std::optional<QJsonObject> optObject(const QJsonObject &map, const QString &key)
{
    auto v = present(map, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isObject())
        throw JsonTypeError(key, "an object", v);
    return v.toObject();
}

std::optional<QJsonArray> optArray(const QJsonObject &map, const QString &key)
{
    auto v = present(map, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isArray())
        throw JsonTypeError(key, "a list", v);
    return v.toArray();
}

// One item that is not a text, null included, rejects the whole list; nothing is skipped or
// returned in part.
std::optional<QList<QString>> optStringList(const QJsonObject &map, const QString &key)
{
    auto array = optArray(map, key);
    if (!array)
        return std::nullopt;
    QList<QString> out;
    out.reserve(array->size());
    for (const auto &item : *array) {
        if (!item.isString())
            throw JsonTypeError(key, "a list of texts", item);
        out.push_back(item.toString());
    }
    return out;
}

// Throws a plain runtime_error for text that is not JSON, an empty body included, and
// JsonTypeError for valid JSON whose top level is not an object.
QJsonObject parseObject(const QByteArray &body)
{
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("reply is not JSON: " + error.errorString().toStdString());
    if (!doc.isObject())
        throw JsonTypeError(u"(reply)"_s, "an object",
                            doc.isArray() ? QJsonValue(doc.array()) : QJsonValue());
    return doc.object();
}

} // namespace json

// --- ordered writer ---

JsonValue::JsonValue(JsonMap map)
    : m_value(std::make_shared<const JsonMap>(std::move(map)))
{}
// Nested lists and maps sit behind pointers to const, so copying a JsonValue shares the subtree
// instead of duplicating it, and no copy can change another's content.
JsonValue::JsonValue(JsonList list)
    : m_value(std::make_shared<const JsonList>(std::move(list)))
{}

JsonValue::JsonValue(const QList<QString> &list)
{
    JsonList out;
    out.reserve(list.size());
    for (const auto &s : list)
        out.emplace_back(s);
    m_value = std::make_shared<const JsonList>(std::move(out));
}

JsonValue JsonValue::fromQJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return JsonValue(value.toBool());
    case QJsonValue::Double: {
        // Qt keeps a whole number that fits 64 bits exactly; read as a double it would lose its last digits.
        if (const QVariant exact = value.toVariant(); exact.typeId() == QMetaType::LongLong)
            return JsonValue(exact.toLongLong());
        const double d = value.toDouble();
        // Whole numbers that Qt holds as doubles become integers too, so 1000.0 is written as
        // 1000. The bound keeps the cast exact; larger values stay doubles.
        if (std::trunc(d) == d && std::abs(d) < 9.0e15)
            return JsonValue(qint64(d));
        return JsonValue(d);
    }
    case QJsonValue::String:
        return JsonValue(value.toString());
    case QJsonValue::Array: {
        JsonList list;
        for (const auto &item : value.toArray())
            list.push_back(fromQJson(item));
        return JsonValue(std::move(list));
    }
    case QJsonValue::Object:
        return JsonValue(JsonMap::fromQJson(value.toObject()));
    // Null and Undefined both end here.
    default:
        return JsonValue();
    }
}

QJsonValue JsonValue::toQJson() const
{
    return std::visit(
        [](const auto &v) -> QJsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QJsonValue(QJsonValue::Null);
            else if constexpr (std::is_same_v<T, std::shared_ptr<const JsonMap>>)
                return v->toQJson();
            else if constexpr (std::is_same_v<T, std::shared_ptr<const JsonList>>) {
                QJsonArray array;
                for (const auto &item : *v)
                    array.append(item.toQJson());
                return array;
            } else
                return QJsonValue(v);
        },
        m_value);
}

namespace {
// Appends the text as a quoted JSON string in UTF-8. Quotes, backslashes and control characters
// are escaped; characters beyond ASCII go out as their raw bytes.
void writeString(QByteArray &out, const QString &s)
{
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // there, count as below 0x20 and be escaped as a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
    out += '"';
}
} // namespace

// Appends to the caller's buffer, recursing through maps and lists. JSON has no notation for
// infinity or NaN, so these are written as null; other doubles get the fewest digits that read
// back as the same value.
void JsonValue::write(QByteArray &out) const
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                out += "null";
            else if constexpr (std::is_same_v<T, bool>)
                out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, qint64>)
                out += QByteArray::number(v);
            else if constexpr (std::is_same_v<T, double>)
                out += std::isfinite(v) ? QByteArray::number(v, 'g', QLocale::FloatingPointShortest)
                                        : QByteArray("null");
            else if constexpr (std::is_same_v<T, QString>)
                writeString(out, v);
            else if constexpr (std::is_same_v<T, std::shared_ptr<const JsonMap>>)
                out += v->toJson();
            else
                out += toJson(*v);
        },
        m_value);
}

bool JsonValue::operator==(const JsonValue &other) const
{
    // Values of different kinds are unequal even when the numbers agree: integer 1 differs from
    // double 1.0. Past this test, std::get below cannot throw.
    if (m_value.index() != other.m_value.index())
        return false;
    return std::visit(
        [&other](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            const auto &o = std::get<T>(other.m_value);
            if constexpr (std::is_same_v<T, std::shared_ptr<const JsonMap>> ||
                          std::is_same_v<T, std::shared_ptr<const JsonList>>)
                return *v == *o;
            else
                return v == o;
        },
        m_value);
}

// Goes through insert(), so a key given twice keeps its first position and takes its last value.
JsonMap::JsonMap(std::initializer_list<std::pair<QString, JsonValue>> entries)
{
    for (const auto &[key, value] : entries)
        insert(key, value);
}

// Replacing a value leaves the key where it was: after a and b, inserting a again still writes a
// first. The search is linear, which suits small maps. Returns the map so that calls can be
// chained.
JsonMap &JsonMap::insert(const QString &key, JsonValue value)
{
    for (auto &entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    m_entries.emplace_back(key, std::move(value));
    return *this;
}

// Returns null only for a missing key; a key that holds JSON null gives a pointer to that value.
// The pointer leads into the map's own entries, so it must not outlive the map.
const JsonValue *JsonMap::find(const QString &key) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

// Writes the entries in insertion order without blanks, for example {"b":1,"a":null}; an empty map
// gives {}.
QByteArray JsonMap::toJson() const
{
    QByteArray out;
    out += '{';
    bool first = true;
    for (const auto &[key, value] : m_entries) {
        if (!first)
            out += ',';
        first = false;
        writeString(out, key);
        out += ':';
        value.write(out);
    }
    out += '}';
    return out;
}

QJsonObject JsonMap::toQJson() const
{
    QJsonObject object;
    for (const auto &[key, value] : m_entries)
        object.insert(key, value.toQJson());
    return object;
}

// The entries arrive in QJsonObject's sorted key order, which becomes the insertion order here;
// the order in the text that was parsed is already lost.
JsonMap JsonMap::fromQJson(const QJsonObject &object)
{
    JsonMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), JsonValue::fromQJson(it.value()));
    return map;
}

// The list counterpart of JsonMap::toJson; JsonValue::write calls it for nested lists. An empty
// list gives [].
QByteArray toJson(const JsonList &list)
{
    QByteArray out;
    out += '[';
    bool first = true;
    for (const auto &item : list) {
        if (!first)
            out += ',';
        first = false;
        item.write(out);
    }
    out += ']';
    return out;
}

} // namespace vesparo
