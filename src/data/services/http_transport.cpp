#include "data/services/http_transport.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Bodies above this size are decoded on the thread pool so that a long list never stalls the window.
constexpr qsizetype kBackgroundDecodeBytes = 512 * 1024;

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// HTTP methods whose repetition is not harmless: a second copy creates a second case, sends a second
// invitation, deletes what the first copy left or writes a record over a newer one. Only reads are left
// to Qt's silent second try.
bool goesOutOnce(const QByteArray &method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// A request body that Qt can read once and never rewind. When a connection drops after the request went
// out and before any reply byte, Qt sends the request again by itself, rewinding the body it holds;
// with this body (and Qt told not to keep its own copy) the rewind fails, and so does the request, with
// `ContentReSendError`, instead of reaching the service twice. Requests Qt had not yet written still go
// out on a fresh connection: nothing of them was read.
class SendOnceBody final : public QIODevice {
public:
    explicit SendOnceBody(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, m_bytes.size() - m_read);
        if (count <= 0)
            return -1; // the end of the body
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

QNetworkReply *start(QNetworkAccessManager *nam, QNetworkRequest request, const DioRequestOptions &options)
{
    const QByteArray &method = options.method;
    if (goesOutOnce(method)) {
        // A DELETE without a body gets an empty one: without a body Qt has nothing to fail the resend on.
        const QByteArray bytes = options.body.value_or(QByteArray());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        auto *body = new SendOnceBody(bytes);
        QNetworkReply *reply =
            method == "POST" ? nam->post(request, body) : nam->sendCustomRequest(request, method, body);
        body->setParent(reply); // read until the reply finishes
        return reply;
    }
    if (!options.body) {
        if (method == "GET")
            return nam->get(request);
        return nam->sendCustomRequest(request, method);
    }
    if (method == "PUT")
        return nam->put(request, *options.body);
    return nam->sendCustomRequest(request, method, *options.body);
}

DioExceptionType kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return DioExceptionType::badCertificate;
    case QNetworkReply::OperationCanceledError:
        return DioExceptionType::cancel;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    // The connection dropped after a request that goes out once was sent (see `SendOnceBody`).
    case QNetworkReply::ContentReSendError:
        return DioExceptionType::connectionError;
    default:
        return DioExceptionType::unknown;
    }
}

QUrl toUrl(const QString &address)
{
    // Strict parsing keeps an already encoded address (a pre-signed one) byte for byte.
    QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl(address, QUrl::TolerantMode);
    return url;
}

// Bodies that are no text by their type: parsing them as JSON and copying them into a text would only
// cost time (a page image is hundreds of kilobytes); they stay in the raw body.
bool isBinaryBody(const HttpHeaders &headers)
{
    for (const auto &[name, value] : headers) {
        if (name.compare("Content-Type", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray type = value.split(';').first().trimmed().toLower();
        return type.startsWith("image/") || type.startsWith("audio/") || type.startsWith("video/") ||
               type.startsWith("font/") || type == "application/octet-stream" || type == "application/pdf" ||
               type == "application/zip";
    }
    return false;
}

} // namespace

QJsonValue HttpTransport::decodeBody(const QByteArray &body)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError error;
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) {
        const auto doc = QJsonDocument::fromJson(trimmed, &error);
        if (error.error == QJsonParseError::NoError)
            return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    } else {
        // A lone JSON value ("text", 5, true) parses as the only item of a list.
        const auto doc = QJsonDocument::fromJson('[' + trimmed + ']', &error);
        if (error.error == QJsonParseError::NoError && doc.array().size() == 1)
            return doc.array().first();
    }
    return QJsonValue(QString::fromUtf8(body));
}

QCoro::Task<QJsonValue> HttpTransport::decodeBodyAsync(QByteArray body)
{
    if (body.size() < kBackgroundDecodeBytes)
        co_return decodeBody(body);
    auto promise = std::make_shared<QPromise<QJsonValue>>();
    QFuture<QJsonValue> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, body] {
        promise->addResult(decodeBody(body));
        promise->finish();
    });
    co_return co_await future;
}

QCoro::Task<DioResponse> HttpTransport::send(QNetworkAccessManager *nam, DioRequestOptions options,
                                             std::shared_ptr<Clock> clock)
{
    QNetworkRequest request(toUrl(options.uri()));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : std::as_const(options.headers))
        request.setRawHeader(name, value);

    // Declared before the timers: their connections, made with the timers as context, go first.
    std::optional<DioExceptionType> timedOut;
    std::unique_ptr<QNetworkReply, DeleteLater> reply(start(nam, request, options));
    QNetworkReply *r = reply.get();
    auto connectTimer = clock->createTimer();
    auto receiveTimer = clock->createTimer();
    ClockTimer *ct = connectTimer.get();
    ClockTimer *rt = receiveTimer.get();
    const auto connectTimeout = options.connectTimeout;
    const auto receiveTimeout = options.receiveTimeout;

    // The abort is queued: it resumes this coroutine, which must not happen inside a timer's own signal.
    const auto abortFor = [&timedOut, r](DioExceptionType kind) {
        if (timedOut)
            return;
        timedOut = kind;
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(ct, &ClockTimer::timeout, ct,
                     [abortFor] { abortFor(DioExceptionType::connectionTimeout); });
    QObject::connect(rt, &ClockTimer::timeout, rt,
                     [abortFor] { abortFor(DioExceptionType::receiveTimeout); });
    // Bytes leaving means the connection stands; from the end of the request on, silence is measured.
    const auto connected = [ct] { ct->stop(); };
    const auto heard = [ct, rt, receiveTimeout] {
        ct->stop();
        if (receiveTimeout.count() > 0)
            rt->start(receiveTimeout, true);
    };
    QObject::connect(r, &QNetworkReply::uploadProgress, ct, [connected](qint64 sent, qint64) {
        if (sent > 0)
            connected();
    });
    QObject::connect(r, &QNetworkReply::requestSent, rt, heard);
    QObject::connect(r, &QNetworkReply::metaDataChanged, rt, heard);
    QObject::connect(r, &QNetworkReply::readyRead, rt, heard);
    QObject::connect(r, &QNetworkReply::finished, rt, [ct, rt] {
        ct->stop();
        rt->stop();
    });
    if (connectTimeout.count() > 0)
        ct->start(connectTimeout, true);

    if (!r->isFinished())
        co_await r;

    connectTimer.reset();
    receiveTimer.reset();
    if (timedOut)
        throw DioException(*timedOut, std::move(options));

    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const auto error = r->error();
        throw DioException(
            kindOf(error), std::move(options), std::nullopt, std::nullopt,
            QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error)));
    }

    DioResponse response;
    response.statusCode = status.toInt();
    response.statusMessage =
        QString::fromLatin1(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    response.headers = r->rawHeaderPairs();
    response.rawBody = r->readAll();
    reply.reset();
    if (!isBinaryBody(response.headers))
        response.data = co_await decodeBodyAsync(response.rawBody);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw DioException(DioExceptionType::badResponse, std::move(options), std::move(response));
    co_return response;
}

} // namespace vesparo
