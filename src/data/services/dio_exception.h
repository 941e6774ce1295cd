#pragma once

#include "domain/enums/local_error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

namespace vesparo {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// What went wrong with an HTTP call, in the order the error texts list them.
enum class DioExceptionType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    unknown,
};

QString toString(DioExceptionType type);

// One request as it goes out. `path` is relative to `baseUrl`, or an absolute address.
struct DioRequestOptions {
    QByteArray method = "GET";
    QString baseUrl;
    QString path;
    HttpHeaders headers;
    std::optional<QByteArray> body;
    std::chrono::milliseconds connectTimeout{0}; // 0: none
    std::chrono::milliseconds receiveTimeout{0}; // 0: none

    // The whole address: the path alone when it is absolute, else base and path joined as they are.
    QString uri() const;
    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    void setHeader(const QByteArray &name, const QByteArray &value);
};

// One reply: status, reason phrase, headers and body, both raw and decoded.
struct DioResponse {
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    QByteArray rawBody;
    QJsonValue
        data; // the body decoded: an object, a list, a plain value, the text itself, or null when empty

    // Every value of a header, case-insensitive on the name.
    QList<QByteArray> headerValues(const QByteArray &name) const;
};

// The one error of every HTTP call. Its text form names the kind, the verb and the address without its
// query, and the status; never headers, bodies or address queries, which may carry credentials, and
// tokens in the path ("invitation/token/…") are masked.
class DioException : public std::exception {
public:
    DioException(DioExceptionType type, DioRequestOptions requestOptions,
                 std::optional<DioResponse> response = std::nullopt,
                 std::optional<LocalError> error = std::nullopt, QString message = {});

    DioExceptionType type() const { return m_type; }
    const DioRequestOptions &requestOptions() const { return m_requestOptions; }
    const std::optional<DioResponse> &response() const { return m_response; }
    const std::optional<LocalError> &error() const { return m_error; }
    // The transport's own reason for a failure without a reply (a Qt network error name).
    const QString &message() const { return m_message; }

    // The reply's status; 0 when there was no reply.
    int statusCode() const { return m_response ? m_response->statusCode : 0; }
    bool hasStatus(int status) const { return m_response && m_response->statusCode == status; }
    bool isBadRequest() const { return hasStatus(400); }
    bool isUnauthorized() const { return hasStatus(401); }
    bool isPaymentRequired() const { return hasStatus(402); }

    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    DioExceptionType m_type;
    DioRequestOptions m_requestOptions;
    std::optional<DioResponse> m_response;
    std::optional<LocalError> m_error;
    QString m_message;
    QByteArray m_what;
};

// The same questions about any failure: false (or 0) when it is not a `DioException`.
int dioStatusCode(const std::exception_ptr &error);
bool isUnauthorized(const std::exception_ptr &error);
bool isPaymentRequired(const std::exception_ptr &error);

} // namespace vesparo
