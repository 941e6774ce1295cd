/*
 * Exercises a running LocalService once through Qt's HTTP client and once through a raw TCP
 * socket, then a RequestJournal on its own. The raw socket lets malformed framing reach the
 * service, which an HTTP client would not send. Both network tests ask for port 0, so they must
 * start the service before they take its address or port.
 */
#include "local_service.h"

#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(LocalService, AnswersHealthOnLoopbackWithReasonPhrases)
{
    local::LocalService service;
    ASSERT_NE(service.start(0), 0);
    QNetworkAccessManager nam;
    auto get = [&](const QString &path) {
        QNetworkRequest request(QUrl(service.rootUrl() + path));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        auto *reply = nam.get(request);
        EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); })) << path.toStdString();
        // deleteLater() only schedules the deletion; the reply lives until control returns to the
        // event loop, so the reads in the return statement still find it.
        reply->deleteLater();
        return std::tuple(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                          reply->readAll());
    };
    const auto [status, reason, body] = get(u"/health"_s);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reason, u"OK"_s);
    EXPECT_EQ(body, R"({"status":"ok"})");
    const auto [missing, missingReason, missingBody] = get(u"/nothing/here"_s);
    EXPECT_EQ(missing, 404);
    EXPECT_EQ(missingReason, u"Not Found"_s);
}

// Sends raw bytes on a fresh connection; gives the status line of the answer, empty when none came.
QByteArray statusLine(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    socket.write(request);
    // An answer that never comes shows as an empty status line in the caller's comparison.
    QByteArray answer;
    // Stopping on a closed socket as well keeps a connection dropped without an answer from using
    // up the whole wait. Reading before the check keeps bytes that arrived together with the
    // close.
    static_cast<void>(test::waitUntil([&] {
        answer += socket.readAll();
        return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
    }));
    // Without a line end indexOf() gives -1, and left() takes a negative length as zero, so half a
    // status line also counts as no answer.
    return answer.left(answer.indexOf("\r\n"));
}

TEST(LocalService, RefusesRequestsItCannotFrameAndBodiesOverItsCap)
{
    local::LocalService service;
    ASSERT_NE(service.start(0), 0);
    const QByteArray post = "POST /health HTTP/1.1\r\nHost: x\r\n";
    // The 413 row announces a body it never sends and the 431 row never ends its headers with a
    // blank line, so the service has to answer both from what it has read so far.
    const std::vector<std::pair<QByteArray, QByteArray>> cases{
        {post + "Content-Length: -100\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {post + "Content-Length: abc\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {post + "Content-Length: +5\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
        {post + "Content-Length: 1.5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", "HTTP/1.1 400 Bad Request"},
        {post + "Content-Length: 99999999999999\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {post + "X-Long: " + QByteArray(local::HttpServer::kMaxHeaderBytes + 1, 'a'),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"GET /health HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK"},
    };
    for (const auto &[request, status] : cases)
        EXPECT_EQ(statusLine(service.port(), request), status) << request.left(80).toStdString();
    // Only the request it could read reached the service.
    ASSERT_EQ(service.receivedRequests().size(), 1);
    EXPECT_EQ(service.receivedRequests().first().method, "GET");
}

TEST(LocalService, JournalKeepsOnlyTheLatestRequests)
{
    constexpr qsizetype kept = local::RequestJournal::kMaxEntries;
    local::RequestJournal journal;
    local::HttpRequest request;
    request.method = "GET";
    // Records the paths 0 to kept + 4, five more than fit, so 0 to 4 must drop out and 5 becomes
    // the oldest entry left.
    for (qsizetype i = 0; i < kept + 5; ++i)
        journal.record(request, QString::number(i));
    ASSERT_EQ(journal.requests().size(), kept);
    EXPECT_EQ(journal.requests().first().path, u"5"_s);
    EXPECT_EQ(journal.requests().last().path, QString::number(kept + 4));
}

} // namespace
} // namespace vesparo
