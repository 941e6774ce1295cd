/*
 * Serves bodies under different content types from a local service and checks how the transport
 * fills the two views of a reply: rawBody with the bytes as sent, and data with the decoded value.
 * The content type decides first; the body's own form matters only when the type does not mark it
 * as binary.
 */
#include "data/services/http_transport.h"

#include "local_service.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Replies are decoded as JSON or text unless their type says they are bytes: a page image that happens
// to read as JSON stays bytes, and no binary body is copied into a text.
TEST(HttpTransport, DecodesTextBodiesAndLeavesBinaryOnesRaw)
{
    local::LocalService service;
    ASSERT_NE(service.start(0), 0);
    struct Row {
        QByteArray type;
        QByteArray body;
        QJsonValue data;
    };
    // The index of a row is also its route, body/0 and so on. The same JSON text appears as
    // application/json and as image/png, so only the type can explain the different results.
    // "Image/PNG" shows that case is ignored, and its explicit length of 10 keeps the two zero
    // bytes.
    const QList<Row> rows{
        {"application/json", R"({"a":1})", QJsonObject{{u"a"_s, 1}}},
        {"", R"([1])", QJsonArray{1}},
        {"text/plain; charset=utf-8", "plain words", u"plain words"_s},
        {"image/png", R"({"a":1})", QJsonValue()},
        {"Image/PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), QJsonValue()},
        {"application/pdf", "%PDF-1.4 [1]", QJsonValue()},
        {"application/octet-stream; x=y", "[1,2]", QJsonValue()},
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row row = rows[i];
        service.route("GET", u"body/"_s + QString::number(i),
                      [row](const local::HttpRequest &, const local::PathParams &) {
                          local::HttpResponse reply;
                          // An empty type stands for a reply without the header, not for an empty
                          // header.
                          if (!row.type.isEmpty())
                              reply.headers.append({"Content-Type", row.type});
                          reply.body = row.body;
                          return reply;
                      });
    }
    QNetworkAccessManager nam;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        DioRequestOptions options;
        options.path = service.rootUrl() + u"/body/"_s + QString::number(i);
        const DioResponse response = test::await(HttpTransport::send(&nam, options, Clock::system()));
        // The raw bytes are expected for text replies too; for binary ones data stays null.
        EXPECT_EQ(response.rawBody, rows[i].body) << rows[i].type.constData();
        EXPECT_EQ(response.data, rows[i].data) << rows[i].type.constData();
    }
}

} // namespace
} // namespace vesparo
