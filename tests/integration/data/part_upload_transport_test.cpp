/*
 * Sends PUT requests through the part transport to a small scripted TCP server and checks the
 * bytes on the wire, the reuse of connections, the reading of replies and the kinds of failure.
 * The server collects bytes per socket, cuts them into requests, records head and body and writes
 * back whatever the script returns, so a test can send replies that a regular HTTP server would
 * not. A test sets the script before its first request. The connection count and the transport's
 * idle count together show whether a connection was kept.
 */
#include "data/services/part_upload_transport.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// A store that answers each request with a scripted reply, byte for byte, and counts its connections.
class ScriptedStore {
public:
    // The reply to the nth request (from 0); `close` ends the connection after it.
    struct Reply {
        // Left empty, the request is recorded but gets no answer; the time-out test relies on
        // this.
        QByteArray bytes;
        bool close = false;
    };
    // Must be set before a request arrives, since calling an empty std::function throws.
    std::function<Reply(int n, const QByteArray &head, const QByteArray &body)> script;

    ScriptedStore()
    {
        // No port is given, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied here.
            while (auto *socket = m_server.nextPendingConnection()) {
                ++connections;
                sockets << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }
    QString url(const QString &target) const
    {
        // The target is appended unchanged and has to start with a slash.
        return u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()) + target;
    }
    // Closes every open connection, as a store does with idle ones.
    void closeAll()
    {
        for (auto &socket : sockets) {
            // Sockets are not taken off the list when they close; the QPointer turns null once its
            // socket is deleted.
            if (socket)
                socket->disconnectFromHost();
        }
    }

    // Counts connections ever accepted and does not drop when one closes, so an unchanged value
    // proves reuse.
    int connections = 0;
    QList<QByteArray> heads;
    QList<QByteArray> bodies;
    QList<QPointer<QTcpSocket>> sockets;

private:
    // A read may bring part of a request or more than one. Bytes therefore pile up per socket, and
    // the loop takes out complete requests until the rest is too short.
    void read(QTcpSocket *socket)
    {
        m_buffers[socket] += socket->readAll();
        QByteArray &in = m_buffers[socket];
        for (;;) {
            const qsizetype end = in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = in.left(end);
            qint64 length = 0;
            // Splitting at the line feed leaves a carriage return at the end, which trimmed()
            // removes; 15 is the length of "content-length:". Without that header the body counts
            // as empty.
            for (const QByteArray &line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // The 4 covers the blank line: with the head ending at 120 and a body of 100 bytes,
            // 224 must have arrived.
            if (in.size() < end + 4 + length)
                return;
            const QByteArray body = in.mid(end + 4, length);
            in.remove(0, end + 4 + length);
            heads << head;
            bodies << body;
            // The head is already in the list, so size - 1 numbers the requests from 0, counted
            // over all connections.
            const Reply reply = script(int(heads.size()) - 1, head, body);
            socket->write(reply.bytes);
            // disconnectFromHost() still sends what is waiting to be written, so the reply is not
            // cut off.
            if (reply.close)
                socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

class PartUploadTransportTest : public ::testing::Test {
protected:
    DioRequestOptions put(const QString &url, QByteArray body = QByteArray(100, 'x'))
    {
        DioRequestOptions options;
        options.method = "PUT";
        options.path = url;
        options.body = std::move(body);
        options.setHeader("Content-Type", "text/plain");
        options.connectTimeout = 10s;
        options.receiveTimeout = 30s;
        return options;
    }
    // The Content-Length of 0 marks the end of the reply without a close, which lets the
    // connection be kept.
    static ScriptedStore::Reply ok(const QByteArray &etag = "\"e1\"")
    {
        return {"HTTP/1.1 200 OK\r\nETag: " + etag + "\r\nContent-Length: 0\r\n\r\n"};
    }

    // Declared before the transport, whose initializer uses it: members are set up in this order.
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    PartUploadTransport transport{clock};
    ScriptedStore store;
};

TEST_F(PartUploadTransportTest, SendsTheAddressByteForByteAndKeepsTheConnectionForTheNextPart)
{
    store.script = [](int, const QByteArray &, const QByteArray &) { return ok(); };
    // The escapes %2F and %3D must arrive as written; decoding and encoding them again could
    // change a signed address.
    const QString target = u"/storage/uploads/up-1/1?X-Amz-Signature=a%2Fb%3D&X-Amz-Credential=k%2F24"_s;
    // The 17 extra bytes keep the length from being a whole number of mebibytes, so a lost or
    // repeated tail would show.
    const QByteArray body(3 * 1024 * 1024 + 17, 'p'); // several slices
    const DioResponse first = test::await(transport.send(put(store.url(target), body)));
    EXPECT_EQ(first.statusCode, 200);
    EXPECT_EQ(first.headerValues("etag"), QList<QByteArray>{"\"e1\""});
    ASSERT_EQ(store.heads.size(), 1);
    EXPECT_TRUE(store.heads[0].startsWith(QByteArray("PUT " + target.toUtf8() + " HTTP/1.1\r\n")));
    EXPECT_TRUE(store.heads[0].contains("\r\nHost: 127.0.0.1:"));
    EXPECT_TRUE(store.heads[0].contains("\r\nContent-Type: text/plain"));
    EXPECT_FALSE(store.heads[0].toLower().contains("authorization"));
    EXPECT_EQ(store.bodies[0], body);
    EXPECT_EQ(transport.idleConnections(), 1);

    test::await(transport.send(put(store.url(target))));
    EXPECT_EQ(store.connections, 1);

    // The store closed the kept connection meanwhile: the next part goes over a new one, sent once.
    store.closeAll();
    // The transport learns of the close only while events run, so the test waits for it before
    // sending again.
    ASSERT_TRUE(test::waitUntil([&] { return transport.idleConnections() == 0; }));
    test::await(transport.send(put(store.url(target))));
    EXPECT_EQ(store.connections, 2);
    // Three puts gave three heads: nothing was sent twice on the way to the new connection.
    EXPECT_EQ(store.heads.size(), 3);
}

TEST_F(PartUploadTransportTest, RepliesAreReadByTheirFraming)
{
    struct Case {
        const char *name;
        QByteArray reply;
        bool close;
        int status;
        QByteArray body;
        bool kept;
        QList<QByteArray> etags;
    };
    // A connection can be kept when the reply itself marks its end, by a length or by the zero
    // chunk. In the first case chunks of 4 and 3 bytes join to the seven letters of the body. The
    // HTTP/1.0 reply has neither, so its body ends with the connection.
    const std::vector<Case> cases{
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nETag: "
         "\"c\"\r\n\r\n4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n",
         false,
         200,
         "abcdefg",
         true,
         {"\"c\""}},
        {"closed after the reply",
         "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok",
         true,
         200,
         "ok",
         false,
         {}},
        {"to the end of the connection",
         "HTTP/1.0 200 OK\r\n\r\nuntil closed",
         true,
         200,
         "until closed",
         false,
         {}},
        {"an interim answer first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
         false,
         200,
         "",
         true,
         {}},
        {"a doubled tag",
         "HTTP/1.1 200 OK\r\nETag: \"a\"\r\nETag: \"a\"\r\nContent-Length: 0\r\n\r\n",
         false,
         200,
         "",
         true,
         {"\"a\"", "\"a\""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting without idle connections makes the count at the end, 1 or 0, the result of this
        // case alone.
        store.closeAll();
        ASSERT_TRUE(test::waitUntil([&] { return transport.idleConnections() == 0; }));
        store.script = [&](int, const QByteArray &, const QByteArray &) {
            return ScriptedStore::Reply{c.reply, c.close};
        };
        const DioResponse response = test::await(transport.send(put(store.url(u"/p"_s))));
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.rawBody, c.body);
        EXPECT_EQ(response.headerValues("etag"), c.etags);
        EXPECT_EQ(transport.idleConnections(), c.kept ? 1 : 0);
    }
}

TEST_F(PartUploadTransportTest, RefusalsAndBrokenRepliesFail)
{
    // Returns nullopt when the put succeeds, so the ASSERT_TRUE on each result also checks that it
    // failed at all.
    const auto failure = [&](const QByteArray &reply, bool close = false) -> std::optional<DioException> {
        store.script = [&](int, const QByteArray &, const QByteArray &) {
            return ScriptedStore::Reply{reply, close};
        };
        try {
            test::await(transport.send(put(store.url(u"/p"_s))));
        } catch (const DioException &e) {
            return e;
        }
        return std::nullopt;
    };
    const auto refused =
        failure("HTTP/1.1 403 Forbidden\r\nContent-Length: 24\r\n\r\n{\"detail\":\"bad signature\"}");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->type(), DioExceptionType::badResponse);
    ASSERT_TRUE(refused->response());
    EXPECT_EQ(refused->response()->statusCode, 403);
    EXPECT_EQ(refused->response()->statusMessage, u"Forbidden"_s);

    // The first line is not an HTTP status line, so the 200 in it must not count.
    const auto garbled = failure("ICY 200 OK\r\n\r\n", true);
    ASSERT_TRUE(garbled);
    EXPECT_EQ(garbled->type(), DioExceptionType::badResponse);

    // The announced size alone is refused: no body follows and the connection stays open, so
    // waiting for the bytes would lead nowhere.
    const auto huge = failure("HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\n");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->type(), DioExceptionType::badResponse);

    // The blank line that ends a head never comes; 70 KiB of header must be enough to give up.
    const auto endless = failure("HTTP/1.1 200 OK\r\nX: " + QByteArray(70 * 1024, 'a'));
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->type(), DioExceptionType::badResponse);

    // 3 of the 10 announced bytes arrive before the close, which counts as a lost connection and
    // not as a bad reply.
    const auto cut = failure("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->type(), DioExceptionType::connectionError);
    // No failure shows the address's query.
    EXPECT_FALSE(cut->toString().contains(u'?'));
}

TEST_F(PartUploadTransportTest, SilenceEndsWithTheReceiveTimeOut)
{
    store.script = [](int, const QByteArray &, const QByteArray &) { return ScriptedStore::Reply{}; };
    std::optional<DioExceptionType> failure;
    bool done = false;
    // The coroutine gets its state as parameters, which live in its frame; captures would live in
    // the lambda object instead.
    auto run = [](PartUploadTransport &t, DioRequestOptions o, std::optional<DioExceptionType> &f,
                  bool &d) -> QCoro::Task<> {
        try {
            co_await t.send(std::move(o));
        } catch (const DioException &e) {
            f = e.type();
        }
        d = true;
    };
    // Started without being awaited, so that the test can move the clock while the put is pending.
    run(transport, put(store.url(u"/p"_s)), failure, done);
    ASSERT_TRUE(test::waitUntil([&] { return store.heads.size() == 1; }));
    // The silence is measured from the last bytes that left, a moment the test cannot see: let time
    // pass in steps until the put gives up.
    for (int i = 0; i < 10 && !done; ++i) {
        // 31 s is just over the 30 s receive time-out set in put(). If a step comes before the
        // timer has started, a later one ends the wait; the 200 ms are real time for the coroutine
        // to resume.
        clock->advance(31s);
        if (test::waitUntil([&] { return done; }, 200ms))
            break;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(failure, DioExceptionType::receiveTimeout);
}

TEST_F(PartUploadTransportTest, OnlyWebAddressesAreSent)
{
    // One address has a scheme other than HTTP, the other has no scheme or host; both end in the
    // transport's usual exception type.
    EXPECT_THROW(test::await(transport.send(put(u"ftp://127.0.0.1/x"_s))), DioException);
    EXPECT_THROW(test::await(transport.send(put(u"/relative/path"_s))), DioException);
}

} // namespace
} // namespace vesparo
