/*
 * Sends HTTP/1.1 requests over plain or TLS sockets, writing the request and reading the reply by
 * hand, and keeps finished connections for later uploads. `send` splits the address into a
 * `Target`, starts a `PartUploadExchange` and waits on its future. The exchange takes an idle
 * socket for the same scheme, host and port or opens one, feeds the body in slices and parses what
 * gathers in `m_in` until `finish` sets the one outcome. There the socket goes back to the idle
 * lists or is aborted. Exchanges hold the transport by reference, so it must outlive them.
 */
#include "data/services/part_upload_transport.h"

#include "data/services/http_transport.h"

#include <QFuture>
#include <QMetaEnum>
#include <QPromise>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>
#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Where an absolute address leads, and the request target sent as it is written in the address.
struct Target {
    bool tls = false;
    QString host;
    quint16 port = 0;
    QByteArray hostHeader;
    QByteArray requestTarget;

    QString key() const { return (tls ? u"https://"_s : u"http://"_s) + host + u':' + QString::number(port); }
};

// Gives nothing for an address that fails strict parsing, has no host or has a scheme other than
// http and https; `send` turns that into an exception.
std::optional<Target> targetOf(const QString &address)
{
    const QByteArray raw = address.toUtf8();
    const QUrl url = QUrl::fromEncoded(raw, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    Target t;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        t.tls = true;
    else if (scheme != u"http"_s)
        return std::nullopt;
    t.host = url.host();
    t.port = quint16(url.port(t.tls ? 443 : 80));
    t.hostHeader = url.host(QUrl::FullyEncoded).toUtf8();
    // The Host header names a port only if the address does; the default put into `t.port` stays
    // out of it.
    if (url.port() != -1)
        t.hostHeader += ':' + QByteArray::number(url.port());
    // Signed addresses must reach the store byte for byte: the target is cut out of the address as it is.
    const qsizetype authority = raw.indexOf("://") + 3;
    const qsizetype slash = raw.indexOf('/', authority);
    const qsizetype query = raw.indexOf('?', authority);
    qsizetype start = slash;
    if (start < 0 || (query >= 0 && query < start))
        start = query;
    t.requestTarget = start < 0 ? QByteArray("/") : raw.mid(start);
    if (t.requestTarget.startsWith('?'))
        t.requestTarget.prepend('/');
    // A fragment is meant for the client alone and has no place in an HTTP request.
    if (const qsizetype hash = t.requestTarget.indexOf('#'); hash >= 0)
        t.requestTarget.truncate(hash);
    return t;
}

// Holds a reply of whatever status or, with `response` empty, the kind and text of a failure. A
// 403 therefore travels as a response, and `send` makes the exception of it.
struct Outcome {
    std::optional<DioResponse> response;
    DioExceptionType failure = DioExceptionType::unknown;
    QString message;
};

} // namespace

// One request on one connection, driven by the socket's signals. It lives until its outcome is known.
class PartUploadExchange final : public std::enable_shared_from_this<PartUploadExchange> {
public:
    PartUploadExchange(PartUploadTransport &transport, DioRequestOptions options, Target target)
        : m_transport(transport)
        , m_options(std::move(options))
        , m_target(std::move(target))
        , m_connectTimer(transport.m_clock->createTimer())
        , m_receiveTimer(transport.m_clock->createTimer())
    {
        m_promise.start();
        QObject::connect(m_connectTimer.get(), &ClockTimer::timeout, &m_context,
                         [this] { fail(DioExceptionType::connectionTimeout, {}); });
        QObject::connect(m_receiveTimer.get(), &ClockTimer::timeout, &m_context,
                         [this] { fail(DioExceptionType::receiveTimeout, {}); });
    }

    // Takes the socket down if the exchange ends early. After `finish` the pointer is null, so a
    // connection handed back for reuse is left alone.
    ~PartUploadExchange() { dropSocket(); }

    QFuture<Outcome> future() { return m_promise.future(); }

    void start()
    {
        // The head is kept in a member because a retry writes the same bytes again on another
        // connection.
        m_head = m_options.method + ' ' + m_target.requestTarget +
                 " HTTP/1.1\r\nHost: " + m_target.hostHeader + "\r\n";
        for (const auto &[name, value] : std::as_const(m_options.headers))
            m_head += name + ": " + value + "\r\n";
        m_head += "Content-Length: " + QByteArray::number(body().size()) + "\r\n\r\n";
        // An idle socket is already connected, and encrypted for https, so the request goes out at
        // once and the connect time-out does not run.
        if (QTcpSocket *idle = m_transport.takeIdle(m_target.key())) {
            m_reused = true;
            attach(idle);
            sendRequest();
        } else {
            openConnection();
        }
    }

private:
    const QByteArray &body() const
    {
        static const QByteArray none;
        return m_options.body ? *m_options.body : none;
    }

    void openConnection()
    {
        QTcpSocket *socket = m_target.tls ? new QSslSocket(&m_transport) : new QTcpSocket(&m_transport);
        attach(socket);
        if (m_options.connectTimeout.count() > 0)
            m_connectTimer->start(m_options.connectTimeout, true);
        // With TLS the request has to wait for `encrypted`, which comes after `connected`. The
        // connect time-out therefore covers the handshake as well.
        if (auto *ssl = qobject_cast<QSslSocket *>(socket)) {
            QObject::connect(ssl, &QSslSocket::encrypted, &m_context, [this] { onConnected(); });
            ssl->connectToHostEncrypted(m_target.host, m_target.port);
        } else {
            QObject::connect(socket, &QTcpSocket::connected, &m_context, [this] { onConnected(); });
            socket->connectToHost(m_target.host, m_target.port);
        }
    }

    // All signals are bound to `m_context`, which lets `finish` and `dropSocket` detach them with
    // one call.
    void attach(QTcpSocket *socket)
    {
        m_socket = socket;
        QObject::connect(socket, &QTcpSocket::bytesWritten, &m_context, [this] { feed(); });
        QObject::connect(socket, &QTcpSocket::readyRead, &m_context, [this] { onReadyRead(); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, &m_context,
                         [this](QAbstractSocket::SocketError error) { onSocketError(error); });
        QObject::connect(socket, &QTcpSocket::disconnected, &m_context, [this] { onClosed(); });
    }

    void onConnected()
    {
        m_connectTimer->stop();
        // Turns off the delay TCP puts on small writes, so the short end of a body is not held
        // back for an acknowledgement.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        sendRequest();
    }

    void sendRequest()
    {
        // Progress goes back to zero because a retry has to send the whole request again.
        m_written = 0;
        m_sent = false;
        // From here on the receive time-out measures silence: a store that stops taking the body counts
        // as much as one that does not answer.
        restartReceiveTimer();
        m_socket->write(m_head);
        feed();
    }

    // Keeps at most two slices of the body queued in the socket, so it never holds a second copy of the
    // part.
    void feed()
    {
        if (m_done || !m_socket || m_sent)
            return;
        // This runs on each `bytesWritten` until the body is out, so a slow upload does not time
        // out as long as some bytes keep leaving.
        restartReceiveTimer();
        const QByteArray &data = body();
        // A slice is added only while less than one is waiting. With slices of S bytes, at most S
        // - 1 old bytes and S new ones are queued.
        while (m_written < data.size() && m_socket->bytesToWrite() < PartUploadTransport::kSliceBytes) {
            const qint64 n = std::min<qint64>(PartUploadTransport::kSliceBytes, data.size() - m_written);
            const qint64 taken = m_socket->write(data.constData() + m_written, n);
            if (taken <= 0)
                return;
            m_written += taken;
        }
        // "Sent" means the socket's buffer is empty, not just that the last slice was queued. A
        // reply that arrives earlier finds `m_sent` false, and `finish` then drops the connection,
        // because the rest of this body would run into the next request.
        if (m_written == data.size() && m_socket->bytesToWrite() == 0)
            m_sent = true;
    }

    // A receive time-out of zero leaves the timer unstarted, so silence is not limited then.
    void restartReceiveTimer()
    {
        if (m_options.receiveTimeout.count() > 0)
            m_receiveTimer->start(m_options.receiveTimeout, true);
    }

    void onReadyRead()
    {
        if (m_done)
            return;
        // The first byte of a reply rules out a retry in `lost`: the store has evidently received
        // something of this request.
        m_heardBack = true;
        restartReceiveTimer();
        m_in += m_socket->readAll();
        parse(false);
    }

    void onClosed()
    {
        if (m_done)
            return;
        // The last bytes can arrive together with the close, so they are collected before the
        // reply is judged.
        if (m_socket)
            m_in += m_socket->readAll();
        // A body that runs to the end of the connection is complete now.
        if (!parse(true))
            lost(u"RemoteHostClosedError"_s);
    }

    void onSocketError(QAbstractSocket::SocketError error)
    {
        if (m_done)
            return;
        // A close by the other side may be the regular end of a reply without a length, so it is
        // not treated as a failure before the parser has looked at it.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            onClosed();
            return;
        }
        if (error == QAbstractSocket::SslHandshakeFailedError ||
            error == QAbstractSocket::SslInvalidUserDataError) {
            fail(DioExceptionType::badCertificate, u"SslHandshakeFailedError"_s);
            return;
        }
        lost(QString::fromLatin1(QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error)));
    }

    // The connection failed before the reply was whole. A kept connection that the store had closed is
    // replaced once, as long as nothing of a reply came back.
    void lost(const QString &message)
    {
        // Failure of a newly opened connection is reported at once. Clearing `m_reused` makes the
        // replacement count as new, and the old socket must be dropped before `openConnection`
        // overwrites `m_socket`.
        if (m_reused && !m_heardBack && !m_retried) {
            m_retried = true;
            m_reused = false;
            dropSocket();
            m_in.clear();
            openConnection();
            return;
        }
        fail(DioExceptionType::connectionError, message);
    }

    // Reads the reply in `m_in`; true once it is whole (and the outcome is set).
    bool parse(bool closed)
    {
        // Goes round again only after an interim answer. `closed` says that no more bytes will
        // come, which turns a body still incomplete into a failure instead of a reason to wait.
        for (;;) {
            if (!m_headParsed) {
                const qsizetype end = m_in.indexOf("\r\n\r\n");
                if (end < 0) {
                    if (m_in.size() > PartUploadTransport::kMaxHeaderBytes)
                        fail(DioExceptionType::badResponse, u"the reply's header is too large"_s);
                    return false;
                }
                if (end > PartUploadTransport::kMaxHeaderBytes || !readHead(m_in.left(end))) {
                    fail(DioExceptionType::badResponse, u"the reply cannot be read"_s);
                    return true;
                }
                // The 4 bytes are the blank line "\r\n\r\n"; afterwards `m_in` begins with the
                // body.
                m_in.remove(0, end + 4);
                // An interim answer ("100 Continue") is followed by the real one.
                if (m_response.statusCode >= 100 && m_response.statusCode < 200) {
                    m_headParsed = false;
                    m_response = DioResponse();
                    continue;
                }
            }
            return readBody(closed);
        }
    }

    // Takes the header without its closing blank line and sets how the body will be delimited.
    // Splitting at "\n" leaves a "\r" on the lines, which `trimmed` removes. On false, `parse`
    // fails the exchange.
    bool readHead(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QByteArray status = lines.value(0).trimmed();
        if (!status.startsWith("HTTP/1."))
            return false;
        const QList<QByteArray> parts = status.split(' ');
        bool ok = false;
        m_response.statusCode = parts.value(1).toInt(&ok);
        if (!ok || m_response.statusCode < 100 || m_response.statusCode > 999)
            return false;
        // In "HTTP/1.1 200 OK" the search from 9 skips the space after the version and finds the
        // one at 12, so the phrase starts at 13. "HTTP/1.1 200" has no such space and would yield
        // the whole line, which is why fewer than three parts clear the message.
        m_response.statusMessage = QString::fromLatin1(status.mid(status.indexOf(' ', 9) + 1));
        if (parts.size() < 3)
            m_response.statusMessage.clear();
        // HTTP/1.1 keeps a connection unless told otherwise and 1.0 closes it. The Connection
        // header overrides both, and "close" wins if both words appear.
        m_keepAlive = status.startsWith("HTTP/1.1");
        m_response.headers.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            m_response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const QByteArray connection = headerValue("connection").toLower();
        if (connection.contains("close"))
            m_keepAlive = false;
        else if (connection.contains("keep-alive"))
            m_keepAlive = true;
        m_chunked = headerValue("transfer-encoding").toLower().contains("chunked");
        const QByteArray length = headerValue("content-length");
        // -1 means that no length was stated. Chunked coding takes precedence, so a Content-Length
        // beside it is ignored.
        m_length = -1;
        if (!m_chunked && !length.isEmpty()) {
            m_length = length.toLongLong(&ok);
            if (!ok || m_length < 0)
                return false;
        }
        // These replies have no body, though a 304 may state a length; waiting for those bytes
        // would end in a time-out.
        if (m_response.statusCode == 204 || m_response.statusCode == 304)
            m_length = 0;
        if (m_length > PartUploadTransport::kMaxBodyBytes)
            return false;
        m_headParsed = true;
        return true;
    }

    // Names are compared without regard to case. The first of several equal headers counts, and a
    // missing one gives an empty value.
    QByteArray headerValue(const QByteArray &name) const
    {
        for (const auto &[key, value] : m_response.headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    // Finds the body's end by chunks, by the stated length or by the close of the connection, in
    // that order. False means more bytes are needed; true means the outcome is set, be it a reply
    // or a failure.
    bool readBody(bool closed)
    {
        if (m_chunked) {
            for (;;) {
                const qsizetype line = m_in.indexOf("\r\n");
                if (line < 0)
                    return closed ? failIncomplete() : false;
                bool ok = false;
                // The size is hexadecimal and may be followed by an extension: "1a;x=y" gives 26.
                const qint64 size = m_in.left(line).split(';').value(0).trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0 || m_body.size() + size > PartUploadTransport::kMaxBodyBytes) {
                    fail(DioExceptionType::badResponse, u"the reply cannot be read"_s);
                    return true;
                }
                if (size == 0) {
                    // The trailer ends with an empty line.
                    const qsizetype end = m_in.indexOf("\r\n\r\n", line);
                    if (end < 0 && m_in.mid(line, 4) != "\r\n\r\n")
                        return closed ? failIncomplete() : false;
                    m_in.clear();
                    return complete();
                }
                // Only whole chunks are taken. For "5\r\nhello\r\n" `line` is 1, so 1 + 2 + 5 + 2
                // = 10 bytes must be there; 5 go to the body and all 10 leave `m_in`.
                if (m_in.size() < line + 2 + size + 2)
                    return closed ? failIncomplete() : false;
                m_body += m_in.mid(line + 2, size);
                m_in.remove(0, line + 2 + size + 2);
            }
        }
        if (m_length >= 0) {
            if (m_in.size() < m_length)
                return closed ? failIncomplete() : false;
            m_body = m_in.left(m_length);
            // Bytes past the reply mean the connection cannot be trusted for the next request.
            if (m_in.size() > m_length)
                m_keepAlive = false;
            m_in.clear();
            return complete();
        }
        // No length: the body runs to the end of the connection.
        m_keepAlive = false;
        if (m_in.size() > PartUploadTransport::kMaxBodyBytes) {
            fail(DioExceptionType::badResponse, u"the reply is too large"_s);
            return true;
        }
        if (!closed)
            return false;
        m_body = m_in;
        m_in.clear();
        return complete();
    }

    // Returns true because the outcome is set, which keeps `onClosed` from going on to `lost`.
    bool failIncomplete()
    {
        fail(DioExceptionType::connectionError, u"RemoteHostClosedError"_s);
        return true;
    }

    bool complete()
    {
        m_response.rawBody = m_body;
        m_response.data = HttpTransport::decodeBody(m_body);
        Outcome outcome;
        outcome.response = m_response;
        finish(std::move(outcome), m_keepAlive);
        return true;
    }

    void fail(DioExceptionType type, const QString &message)
    {
        Outcome outcome;
        outcome.failure = type;
        outcome.message = message;
        finish(std::move(outcome), false);
    }

    // The single way out of an exchange: the first outcome counts and later calls do nothing.
    void finish(Outcome outcome, bool reusable)
    {
        if (m_done)
            return;
        m_done = true;
        m_connectTimer->stop();
        m_receiveTimer->stop();
        if (m_socket) {
            // The signals are cut before the socket changes hands, or this exchange would react to
            // the next request's traffic.
            QObject::disconnect(m_socket, nullptr, &m_context, nullptr);
            if (reusable && m_sent && m_socket->state() == QAbstractSocket::ConnectedState)
                m_transport.keepIdle(m_target.key(), m_socket);
            else
                dropSocket();
            m_socket = nullptr;
        }
        // Comes last, so that by the time the waiting `send` resumes, a reusable socket is already
        // in the idle list.
        m_promise.addResult(std::move(outcome));
        m_promise.finish();
    }

    void dropSocket()
    {
        if (!m_socket)
            return;
        // Detaching comes first because `abort` can itself emit `disconnected`. Deletion is
        // deferred, as this may run inside one of the socket's own signals.
        QObject::disconnect(m_socket, nullptr, &m_context, nullptr);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }

    PartUploadTransport &m_transport;
    DioRequestOptions m_options;
    Target m_target;
    std::unique_ptr<ClockTimer> m_connectTimer;
    std::unique_ptr<ClockTimer> m_receiveTimer;
    // The context of every connection this exchange makes: they end with it.
    QObject m_context;
    QPromise<Outcome> m_promise;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_head;
    qint64 m_written = 0;
    bool m_sent = false;
    bool m_reused = false;
    bool m_retried = false;
    bool m_heardBack = false;
    bool m_done = false;
    QByteArray m_in;
    bool m_headParsed = false;
    bool m_chunked = false;
    bool m_keepAlive = false;
    qint64 m_length = -1;
    QByteArray m_body;
    DioResponse m_response;
};

PartUploadTransport::PartUploadTransport(std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{}

PartUploadTransport::~PartUploadTransport() = default;

// Counts over all addresses, leaving out sockets that are gone or no longer connected.
int PartUploadTransport::idleConnections() const
{
    int n = 0;
    for (const auto &list : m_idle) {
        for (const auto &socket : list)
            n += socket && socket->state() == QAbstractSocket::ConnectedState;
    }
    return n;
}

// Tries the most recently kept socket first and discards unusable ones on the way. The caller
// takes the socket over; null tells it to open a connection.
QTcpSocket *PartUploadTransport::takeIdle(const QString &key)
{
    auto it = m_idle.find(key);
    if (it == m_idle.end())
        return nullptr;
    while (!it->isEmpty()) {
        QPointer<QTcpSocket> socket = it->takeLast();
        if (!socket)
            continue;
        // Removes the handler set in `keepIdle`; from here on a close is the exchange's business.
        QObject::disconnect(socket, nullptr, this, nullptr);
        // A connection with something unread or already closed is of no use for a new request.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

void PartUploadTransport::keepIdle(const QString &key, QTcpSocket *socket)
{
    auto &list = m_idle[key];
    // Entries whose socket is gone must not count towards the limit, which holds for each key and
    // not for the total.
    list.removeIf([](const QPointer<QTcpSocket> &s) { return s.isNull(); });
    if (list.size() >= kMaxIdleConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The store may close a kept connection at any time; it goes at once.
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this, key, socket] {
        m_idle[key].removeIf([socket](const QPointer<QTcpSocket> &s) { return s == socket; });
        socket->deleteLater();
    });
    list.append(socket);
}

QCoro::Task<DioResponse> PartUploadTransport::send(DioRequestOptions options)
{
    const std::optional<Target> target = targetOf(options.uri());
    if (!target)
        throw DioException(DioExceptionType::unknown, std::move(options), std::nullopt, std::nullopt,
                           u"not an http(s) address"_s);
    // The exchange gets a copy of the options because the exceptions below need them too; the
    // body's bytes are shared by the copy, not duplicated.
    auto exchange = std::make_shared<PartUploadExchange>(*this, options, *target);
    QFuture<Outcome> future = exchange->future();
    exchange->start();
    Outcome outcome = co_await future;
    // Lets go of the exchange's hold on the body; the one in `options` is released before
    // returning.
    exchange.reset();
    if (!outcome.response)
        throw DioException(outcome.failure, std::move(options), std::nullopt, std::nullopt, outcome.message);
    DioResponse response = std::move(*outcome.response);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw DioException(DioExceptionType::badResponse, std::move(options), std::move(response));
    // The caller may reuse the body's memory as soon as it resumes, which is before this frame ends.
    options.body.reset();
    co_return response;
}

} // namespace vesparo
