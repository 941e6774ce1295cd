#pragma once

#include "core/json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

#include <functional>

namespace vesparo::test {

inline QJsonObject obj(const QByteArray &text)
{
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "bad fixture: " << text.constData();
    return doc.object();
}

// Reads a reply with the record and writes it back: equal to the input text only when every key was read
// and written again in the wire order.
template <typename T> QByteArray rewrite(const QJsonObject &map) { return T::fromMap(map).toJson(); }
template <typename T> std::function<QByteArray(const QJsonObject &)> reader() { return &rewrite<T>; }

struct RoundTrip {
    std::function<QByteArray(const QJsonObject &)> rewrite;
    const char *json; // compact, keys in wire order
};

inline void expectRoundTrips(const std::vector<RoundTrip> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(c.rewrite(obj(c.json)), QByteArray(c.json));
    }
}

struct WrongType {
    std::function<void(const QJsonObject &)> read;
    const char *json;
    const char *key; // the key the error must name
};

template <typename T> void read(const QJsonObject &map) { T::fromMap(map); }

inline void expectTypeErrors(const std::vector<WrongType> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            c.read(obj(c.json));
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), QString::fromUtf8(c.key));
        }
    }
}

} // namespace vesparo::test
