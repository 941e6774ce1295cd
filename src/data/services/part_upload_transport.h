#pragma once

#include "core/clock.h"
#include "data/services/dio_exception.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

class QTcpSocket;

namespace vesparo {

// Puts raw bytes to absolute addresses (an upload's pre-signed part addresses) over HTTP/1.1 on sockets
// of its own. Qt's network access manager keeps at most 32 KiB of a request body in flight and leaves
// Nagle's algorithm on, which holds each part's last segment until the store acknowledges the one
// before; a part then takes several times what the line needs. Here the body is handed to the socket half
// a mebibyte at a time with delays off, and the connection to each store stays open for the next part.
//
// Everything else is as for every request: TLS checked by Qt's defaults (a failed check fails the put,
// nothing is ignored), the request's connect and receive time-outs on `clock`, a status outside 200..299
// failing with `badResponse` and the reply, and replies read with limits (header 64 KiB, body 8 MiB).
// Redirects are not followed. A kept connection that the store closed meanwhile is replaced once, before
// any byte of a reply arrived; a put is idempotent, so this cannot store anything twice.
class PartUploadTransport final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartUploadTransport)
public:
    static constexpr qint64 kSliceBytes = 512 * 1024;
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr int kMaxIdleConnections = 8;

    explicit PartUploadTransport(std::shared_ptr<Clock> clock, QObject *parent = nullptr);
    ~PartUploadTransport() override;

    // `options` holds the method, the absolute address (sent byte for byte), headers, body and time-outs.
    QCoro::Task<DioResponse> send(DioRequestOptions options);

    // Connections kept open for the next request, for tests.
    int idleConnections() const;

private:
    friend class PartUploadExchange;
    // An open connection to `key` ("https://host:port"), or none.
    QTcpSocket *takeIdle(const QString &key);
    void keepIdle(const QString &key, QTcpSocket *socket);

    std::shared_ptr<Clock> m_clock;
    QHash<QString, QList<QPointer<QTcpSocket>>> m_idle;
};

} // namespace vesparo
