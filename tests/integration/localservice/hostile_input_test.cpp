// What the local service does with input no well-behaved client sends, over raw sockets.
#include "conversations/chat_socket_service.h"
#include "local_service.h"
#include "web_socket_connection.h"

#include "support/test_support.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

constexpr QByteArrayView kHandshakeKey = "dGhlIHNhbXBsZSBub25jZQ==";

QByteArray handshake(const QByteArray &extraHeaders)
{
    return "GET /production HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" +
           extraHeaders + "\r\n";
}

// A client frame: FIN, `opcode`, masked with a fixed key unless `masked` is false.
QByteArray clientFrame(quint8 opcode, const QByteArray &payload, bool masked = true)
{
    QByteArray frame;
    frame.append(char(0x80 | opcode));
    const char maskBit = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        frame.append(char(maskBit | char(payload.size())));
    } else {
        frame.append(char(maskBit | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xFF));
    }
    if (!masked)
        return frame + payload;
    const QByteArray mask("\x11\x22\x33\x44", 4);
    frame.append(mask);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

// One raw connection to the service: writes bytes and collects whatever comes back.
struct RawClient {
    explicit RawClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        connected = test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Ends the sending side only: the reply may still come.
    void halfClose() { ::shutdown(int(socket.socketDescriptor()), SHUT_WR); }
    bool waitFor(const QByteArray &part)
    {
        return test::waitUntil([&] {
            received += socket.readAll();
            return received.contains(part);
        });
    }
    bool waitUntilClosed()
    {
        return test::waitUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    QByteArray statusLine() const { return received.left(received.indexOf("\r\n")); }

    QTcpSocket socket;
    QByteArray received;
    bool connected = false;
};

class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.seedDemo();
        ASSERT_NE(service.start(0), 0);
    }
    local::LocalService service;
};

// Each is answered at once with the status that says why, and its connection closed; nothing reaches the
// routes.
TEST_F(HostileInputTest, RequestsThatCannotBeFramedAreRefusedAtOnce)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases{
        {"POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: \" 5\"\r\n\r\nhello",
         "HTTP/1.1 400 Bad Request"},
        {"GET /health HTTP/1.1\nHost: x\n\n", "HTTP/1.1 400 Bad Request"},
        {"GET /health HTTP/1.1\r\nHost: x\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /health HTTP/1.1\r\nHost: x\r\n continued\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /health HTTP/1.1\r\nHost : x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET  /health HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /health HTTP/9\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST /health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "HTTP/1.1 411 Length Required"},
        {"POST /health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
         "HTTP/1.1 501 Not Implemented"},
        // A WebSocket handshake without its key, or of another version.
        {handshake("Sec-WebSocket-Version: 13\r\n"), "HTTP/1.1 400 Bad Request"},
        {handshake("Sec-WebSocket-Version: 8\r\nSec-WebSocket-Key: " + kHandshakeKey.toByteArray() + "\r\n"),
         "HTTP/1.1 400 Bad Request"},
        {handshake("Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: c2hvcnQ=\r\n"),
         "HTTP/1.1 400 Bad Request"},
    };
    for (const auto &[request, status] : cases) {
        SCOPED_TRACE(request.left(60).toStdString());
        RawClient client(service.port());
        ASSERT_TRUE(client.connected);
        client.send(request);
        // Answered without waiting for more bytes, then closed.
        EXPECT_TRUE(client.waitFor("\r\n\r\n"));
        EXPECT_EQ(client.statusLine(), status);
        EXPECT_TRUE(client.waitUntilClosed());
    }
    EXPECT_TRUE(service.receivedRequests().isEmpty());
    EXPECT_TRUE(service.chat().handshakes().isEmpty());
}

// An encoded "/" stays inside its segment: "a%2F..%2Fb" is one segment to faults and in the journal, as
// it is to the routes, and never reads as "a/../b".
TEST_F(HostileInputTest, AnEncodedSlashStaysInsideItsSegment)
{
    service.injectFault({.path = u"cases/{caseId}"_s, .count = 1, .status = 503});
    service.injectFault({.path = u"cases/case-other"_s, .count = 1, .status = 409});
    RawClient client(service.port());
    ASSERT_TRUE(client.connected);
    client.send("GET /cases/case-carter%2F..%2Fcase-other HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(client.waitFor("\r\n\r\n"));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 503 Service Unavailable");
    ASSERT_EQ(service.receivedRequests().size(), 1);
    EXPECT_EQ(service.receivedRequests().first().path, u"cases/case-carter%2F..%2Fcase-other"_s);
    EXPECT_EQ(service.journal().matching(u"cases/{caseId}"_s).size(), 1);
}

// A keep-alive request whose client closed its sending side still gets its answer.
TEST_F(HostileInputTest, AHalfClosedRequestIsAnswered)
{
    RawClient client(service.port());
    ASSERT_TRUE(client.connected);
    client.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    client.halfClose();
    ASSERT_TRUE(client.waitFor(R"({"status":"ok"})"));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 200 OK");
}

// Connections that trickle a head and never finish it are answered 408 and closed once the head time-out
// passes, whatever they still send; one that finishes its head in time is served.
TEST_F(HostileInputTest, HeadsThatNeverCompleteAreClosedAfterTheTimeOut)
{
    service.setHeadTimeout(300ms);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 50; ++i) {
        slow.push_back(std::make_unique<RawClient>(service.port()));
        ASSERT_TRUE(slow.back()->connected);
        slow.back()->send("GET /health HTTP/1.1\r\nHost: x\r\n");
    }
    RawClient prompt(service.port());
    ASSERT_TRUE(prompt.connected);
    prompt.send("GET /health HTTP/1.1\r\n");
    prompt.send("Host: x\r\n\r\n");
    ASSERT_TRUE(prompt.waitFor(R"({"status":"ok"})"));

    for (auto &client : slow) {
        // A byte now and then does not keep the connection.
        client->send("X");
        ASSERT_TRUE(client->waitUntilClosed());
        EXPECT_EQ(client->statusLine(), "HTTP/1.1 408 Request Timeout");
    }
}

// Connections that declare a large body and stop sending part of the way are answered 408 and closed once
// the body time-out passes without a byte; a body that keeps coming is served, however long it takes in
// all.
TEST_F(HostileInputTest, BodiesThatStopComingAreClosedAfterTheTimeOut)
{
    service.setBodyTimeout(1s);
    service.injectFault({.path = u"health"_s, .method = "POST", .status = 201});
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (int i = 0; i < 20; ++i) {
        stalled.push_back(std::make_unique<RawClient>(service.port()));
        ASSERT_TRUE(stalled.back()->connected);
        stalled.back()->send("POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 60000000\r\n\r\n" +
                             QByteArray(1024 * 1024, 'x'));
    }
    RawClient steady(service.port());
    ASSERT_TRUE(steady.connected);
    steady.send("POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n");
    for (int i = 0; i < 10; ++i) {
        test::processEventsFor(150ms);
        steady.send("x");
    }
    ASSERT_TRUE(steady.waitFor("\r\n\r\n"));
    EXPECT_EQ(steady.statusLine(), "HTTP/1.1 201 Created");

    for (auto &client : stalled) {
        ASSERT_TRUE(client->waitUntilClosed());
        EXPECT_EQ(client->statusLine(), "HTTP/1.1 408 Request Timeout");
    }
}

// A client frame that breaks the protocol closes the connection with 1002 and is never handled.
TEST_F(HostileInputTest, ChatFramesThatBreakTheProtocolCloseTheSocket)
{
    const QByteArray question = R"({"action":"research"})";
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"unmasked", clientFrame(0x1, question, false)},
        {"reserved bit", QByteArray(1, char(0xC1)) + clientFrame(0x1, question).mid(1)},
        {"unknown opcode", clientFrame(0x3, question)},
        {"continuation without a start", clientFrame(0x0, question)},
        {"ping over 125 bytes", clientFrame(0x9, QByteArray(126, 'p'))},
        // A close code below 1000 is not echoed back as it came.
        {"close code 999", clientFrame(0x8, QByteArray("\x03\xE7", 2))},
        {"close code 1005, never sent", clientFrame(0x8, QByteArray("\x03\xED", 2) + "bye")},
    };
    for (const auto &[name, frame] : cases) {
        SCOPED_TRACE(name);
        RawClient client(service.port());
        ASSERT_TRUE(client.connected);
        client.send(handshake(
            "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: " + kHandshakeKey.toByteArray() + "\r\n"));
        ASSERT_TRUE(client.waitFor("\r\n\r\n"));
        EXPECT_EQ(client.statusLine(), "HTTP/1.1 101 Switching Protocols");
        EXPECT_TRUE(client.received.contains("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"));
        client.received.clear();
        client.send(frame);
        ASSERT_TRUE(client.waitUntilClosed());
        EXPECT_EQ(client.received, QByteArray("\x88\x02\x03\xEA", 4)) << "a close frame with 1002";
    }
    EXPECT_TRUE(service.chat().receivedFrames().isEmpty());
}

// The frame reader on its own: fragments join, pings come through, and text that is not UTF-8, a close
// code no peer may send or a message over the limit ends the reading.
TEST(WebSocketFrameReader, JoinsFragmentsAndRefusesBadTextAndOversizedMessages)
{
    using Kind = local::WebSocketFrameReader::Message::Kind;
    local::WebSocketFrameReader reader(16);
    QByteArray first = clientFrame(0x1, "hello ");
    first[0] = char(0x01); // no FIN
    const QByteArray ping = clientFrame(0x9, "p");
    const QByteArray last = clientFrame(0x0, "world");
    const QByteArray bytes = first + ping + last;
    // Byte by byte, as a slow connection would bring them.
    std::vector<std::pair<Kind, QByteArray>> messages;
    for (const char c : bytes) {
        reader.feed(QByteArrayView(&c, 1));
        while (auto message = reader.next())
            messages.emplace_back(message->kind, message->data);
    }
    EXPECT_EQ(messages,
              (std::vector<std::pair<Kind, QByteArray>>{{Kind::Ping, "p"}, {Kind::Text, "hello world"}}));
    EXPECT_FALSE(reader.failure());

    local::WebSocketFrameReader badText(16);
    badText.feed(clientFrame(0x1, "\xC3\x28"));
    EXPECT_FALSE(badText.next());
    EXPECT_EQ(badText.failure(), 1007);

    // A close frame carries no code, or one a peer may send; any other is a protocol error.
    const std::vector<std::pair<int, std::optional<quint16>>> closes{
        {-1, std::nullopt},   {1000, std::nullopt}, {1003, std::nullopt}, {1007, std::nullopt},
        {1014, std::nullopt}, {3000, std::nullopt}, {4999, std::nullopt}, {0, 1002},
        {999, 1002},          {1004, 1002},         {1005, 1002},         {1006, 1002},
        {1015, 1002},         {1016, 1002},         {2999, 1002},         {5000, 1002},
        {65535, 1002},
    };
    for (const auto &[code, failure] : closes) {
        SCOPED_TRACE(code);
        QByteArray payload;
        if (code >= 0)
            payload.append(char(code >> 8)).append(char(code & 0xFF)).append("reason");
        local::WebSocketFrameReader closing(16);
        closing.feed(clientFrame(0x8, payload));
        const auto message = closing.next();
        EXPECT_EQ(closing.failure(), failure);
        EXPECT_EQ(message ? std::optional(message->data) : std::nullopt,
                  failure ? std::nullopt : std::optional(payload));
    }

    local::WebSocketFrameReader oversized(16);
    // Refused from the frame's header, before its payload is held.
    oversized.feed(clientFrame(0x2, QByteArray(17, 'x')).left(6));
    EXPECT_FALSE(oversized.next());
    EXPECT_EQ(oversized.failure(), 1009);
}

} // namespace
} // namespace vesparo
