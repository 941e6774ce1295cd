/*
 * Holds the data of HTTP requests and replies and the one exception type that reports their
 * failures. The exception builds its text once, when constructed, from the request, the reply and
 * the error kind, with secrets masked. The free functions at the end read a status out of an
 * arbitrary exception pointer.
 */
#include "data/services/dio_exception.h"

#include "data/services/request_log_format.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
bool isAbsolute(const QString &address)
{
    return address.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
           address.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

// Cuts at the first "?" or "#", so "items?key=1" becomes "items".
QString withoutQuery(const QString &address)
{
    for (qsizetype i = 0; i < address.size(); ++i) {
        if (address[i] == u'?' || address[i] == u'#')
            return address.left(i);
    }
    return address;
}
} // namespace

QString toString(DioExceptionType type)
{
    switch (type) {
    case DioExceptionType::connectionTimeout:
        return u"connection timeout"_s;
    case DioExceptionType::sendTimeout:
        return u"send timeout"_s;
    case DioExceptionType::receiveTimeout:
        return u"receive timeout"_s;
    case DioExceptionType::badCertificate:
        return u"bad certificate"_s;
    case DioExceptionType::badResponse:
        return u"bad response"_s;
    case DioExceptionType::cancel:
        return u"request cancelled"_s;
    case DioExceptionType::connectionError:
        return u"connection error"_s;
    case DioExceptionType::unknown:
        break;
    }
    return u"unknown"_s;
}

// No slash is added at the join: base "api/v1/" with path "users" gives "api/v1/users", while
// "api/v1" would give "api/v1users".
QString DioRequestOptions::uri() const { return isAbsolute(path) ? path : baseUrl + path; }

QByteArray DioRequestOptions::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void DioRequestOptions::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Removes every entry of that name in any letter case, so setting "content-type" replaces
    // "Content-Type" and leaves one value.
    headers.removeIf([&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QList<QByteArray> DioResponse::headerValues(const QByteArray &name) const
{
    QList<QByteArray> out;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            out.append(value);
    }
    return out;
}

// m_what is built by toString() from the other members, so it must stay declared after them.
// Keeping the bytes as a member keeps the pointer returned by what() valid for the exception's
// lifetime.
DioException::DioException(DioExceptionType type, DioRequestOptions requestOptions,
                           std::optional<DioResponse> response, std::optional<LocalError> error,
                           QString message)
    : m_type(type)
    , m_requestOptions(std::move(requestOptions))
    , m_response(std::move(response))
    , m_error(error)
    , m_message(std::move(message))
    , m_what(toString().toUtf8())
{}

QString DioException::toString() const
{
    QString out = u"DioException ["_s + vesparo::toString(m_type) + u"]: "_s +
                  QString::fromLatin1(m_requestOptions.method) + u' ' +
                  RequestLogFormat::maskPathTokens(withoutQuery(m_requestOptions.uri()));
    if (m_response)
        out += u" ("_s + QString::number(m_response->statusCode) + u' ' + m_response->statusMessage + u')';
    if (m_error)
        out += u", error: "_s + vesparo::toString(*m_error);
    if (!m_message.isEmpty())
        out += u", "_s + m_message;
    // Masking runs last, over the whole text, because the reason phrase and the message come from
    // outside and could hold a token too.
    return RequestLogFormat::maskJwts(out);
}

int dioStatusCode(const std::exception_ptr &error)
{
    if (!error)
        return 0;
    // An exception_ptr can only be inspected by rethrowing it; any other type is swallowed and
    // gives 0.
    try {
        std::rethrow_exception(error);
    } catch (const DioException &e) {
        return e.statusCode();
    } catch (...) {
    }
    return 0;
}

bool isUnauthorized(const std::exception_ptr &error) { return dioStatusCode(error) == 401; }
bool isPaymentRequired(const std::exception_ptr &error) { return dioStatusCode(error) == 402; }

} // namespace vesparo
