#pragma once

#include "core/clock.h"
#include "data/services/dio_exception.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;

namespace vesparo {

// Sends one request over Qt's network stack and waits for the whole reply: HTTP/1.1 only (so that
// replies keep their reason phrase), TLS checked by Qt's defaults, and the request's own time-outs
// measured on `clock`: the connect time-out until the request is on the wire, the receive time-out
// as the longest silence after that. A status outside 200..299 fails with `badResponse`, carrying
// the reply. A body whose type says it is binary (an image, a PDF) is not decoded: `data` stays null.
class HttpTransport {
public:
    static QCoro::Task<DioResponse> send(QNetworkAccessManager *nam, DioRequestOptions options,
                                         std::shared_ptr<Clock> clock);

    // A body decoded the way replies are handed back: JSON when it parses, else the text; null when empty.
    static QJsonValue decodeBody(const QByteArray &body);
    // The same, off the UI thread when the body is large.
    static QCoro::Task<QJsonValue> decodeBodyAsync(QByteArray body);
};

} // namespace vesparo
