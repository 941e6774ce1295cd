/*
 * Checks the typed readers over Qt's JSON objects and the ordered map used for writing. Reading
 * tells an absent value from one of the wrong type: the first gives an empty optional, the second
 * throws with the key's name. Writing keeps insertion order and exact whole numbers, and
 * conversion to and from Qt's types must lose nothing.
 */
#include "core/json.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Text that does not parse gives an empty object here and no error, so a typing slip in a test's
// JSON shows up as missing keys.
QJsonObject obj(const char *text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

TEST(JsonReader, MissingAndNullReadAsAbsent)
{
    const auto map = obj(R"({"a": null})");
    EXPECT_FALSE(json::optString(map, u"a"_s));
    EXPECT_FALSE(json::optString(map, u"b"_s));
    EXPECT_FALSE(json::optInt(map, u"a"_s));
    EXPECT_FALSE(json::optBool(map, u"b"_s));
    EXPECT_FALSE(json::optObject(map, u"a"_s));
    EXPECT_FALSE(json::optArray(map, u"a"_s));
}

// Pairs a JSON text with the reader that must refuse it; the value read is dropped, as only the
// exception matters.
struct WrongType {
    const char *json;
    std::function<void(const QJsonObject &)> read;
};

TEST(JsonReader, WrongTypeThrowsNamingTheKey)
{
    const std::vector<WrongType> cases = {
        {R"({"k": 5})", [](const QJsonObject &m) { json::optString(m, u"k"_s); }},
        {R"({"k": "true"})", [](const QJsonObject &m) { json::optBool(m, u"k"_s); }},
        {R"({"k": "12"})", [](const QJsonObject &m) { json::optInt(m, u"k"_s); }},
        {R"({"k": []})", [](const QJsonObject &m) { json::optObject(m, u"k"_s); }},
        {R"({"k": {}})", [](const QJsonObject &m) { json::optArray(m, u"k"_s); }},
        {R"({"k": [1]})", [](const QJsonObject &m) { json::optStringList(m, u"k"_s); }},
        {R"({"k": ["x"]})",
         [](const QJsonObject &m) { json::optList<int>(m, u"k"_s, [](const QJsonObject &) { return 0; }); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            c.read(obj(c.json));
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), u"k"_s);
            EXPECT_NE(std::string(e.what()).find("\"k\""), std::string::npos);
        }
    }
}

TEST(JsonReader, NumbersTruncateToWholeNumbers)
{
    // Truncation goes toward zero: 7.9 gives 7 and -2.5 gives -2, where rounding down would give
    // -3.
    const auto map = obj(R"({"a": 412.0, "b": 7.9, "c": -2.5, "d": 3})");
    EXPECT_EQ(json::optInt(map, u"a"_s), 412);
    EXPECT_EQ(json::optInt(map, u"b"_s), 7);
    EXPECT_EQ(json::optInt(map, u"c"_s), -2);
    EXPECT_EQ(json::optDouble(map, u"b"_s), 7.9);
    EXPECT_EQ(json::optDouble(map, u"d"_s), 3.0);
}

TEST(JsonReader, ReplyMustBeOneObject)
{
    EXPECT_NO_THROW(json::parseObject("{}"));
    // An array is valid JSON of the wrong kind and so a type error, while text that is not JSON at
    // all is a parse failure.
    EXPECT_THROW(json::parseObject("[1]"), JsonTypeError);
    EXPECT_THROW(json::parseObject("not json"), std::runtime_error);
}

TEST(JsonReader, RefusesRepliesNestedDeeperThanQtsLimitAndCopesWithTheDeepestItTakes)
{
    // The outer object counts as one level, so depth - 1 arrays go inside it: a depth of 3 gives
    // {"a":[[1]]}.
    const auto nestedIn = [](int depth) -> QByteArray {
        return R"({"a":)" + QByteArray("[").repeated(depth - 1) + "1" + QByteArray("]").repeated(depth - 1) +
               "}";
    };
    EXPECT_THROW(json::parseObject(nestedIn(20'000)), std::runtime_error);
    const QJsonObject deepest = json::parseObject(nestedIn(1'024));
    // The deepest accepted reply is also copied, written and converted back, so each of these
    // steps must cope with 1,024 levels and not just the parser.
    const JsonMap copy = JsonMap::fromQJson(deepest);
    EXPECT_EQ(copy.toJson(), nestedIn(1'024));
    EXPECT_EQ(copy.toQJson(), deepest);
}

TEST(JsonWriter, KeepsInsertionOrderAtEveryDepth)
{
    // Neither this map nor the outer one is in alphabetical order. QJsonObject sorts its keys, so
    // passing through it on the way out would change the text.
    JsonMap inner{{u"z"_s, 1}, {u"a"_s, 2}};
    JsonMap map;
    map.insert(u"zeta"_s, u"last letter"_s)
        .insert(u"alpha"_s, true)
        .insert(u"mid"_s, inner)
        .insert(u"list"_s, JsonList{JsonValue(1.5), JsonValue(), JsonValue(u"q\"\n"_s)})
        .insert(u"none"_s, std::optional<QString>{});
    EXPECT_EQ(
        map.toJson(),
        R"({"zeta":"last letter","alpha":true,"mid":{"z":1,"a":2},"list":[1.5,null,"q\"\n"],"none":null})");
}

TEST(JsonWriter, ReplacingAKeyKeepsItsPlace)
{
    JsonMap map{{u"b"_s, 1}, {u"a"_s, 2}};
    // The new value takes over the old slot: b stays ahead of a, and no second b is written.
    map.insert(u"b"_s, 3);
    EXPECT_EQ(map.toJson(), R"({"b":3,"a":2})");
}

TEST(JsonWriter, RoundTripsThroughQtJson)
{
    const auto source = obj(R"({"n": 2, "f": 0.25, "s": "é", "l": [true, {"x": null}]})");
    const auto map = JsonMap::fromQJson(source);
    EXPECT_EQ(map.toQJson(), source);
    EXPECT_EQ(QJsonDocument::fromJson(map.toJson()).object(), source);
}

// Whole numbers past 2^53 are exact in the reply; passed on (a template's data, a log line) they stay so.
TEST(JsonWriter, KeepsLargeWholeNumbersExact)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through one would end in
    // 992. The fractional and very large values beside it show that real doubles still pass.
    const auto source = obj(R"({"a":9007199254740993,"b":-666666666666666666,"c":[1e300,2.5]})");
    const auto map = JsonMap::fromQJson(source);
    EXPECT_EQ(map.toJson().toStdString(),
              R"({"a":9007199254740993,"b":-666666666666666666,"c":[1e+300,2.5]})");
    EXPECT_EQ(map.toQJson(), source);
}

} // namespace
} // namespace vesparo
