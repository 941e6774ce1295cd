#pragma once

#include "http_server.h"

#include <QList>
#include <QString>

namespace vesparo::local {

// One request as the service received it.
struct ReceivedRequest {
    QByteArray method;
    QString path;     // decoded, without the leading "/" and without the query
    QByteArray query; // as received, still encoded
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray target{};    // path and query exactly as received, still encoded
    qsizetype bodySize = 0; // the whole body's size, also when `body` was cut

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
};

// The requests the service received, in order, for tests to read: the last `kMaxEntries` of them, so
// that a long run does not grow without bound.
class RequestJournal {
public:
    static constexpr qsizetype kMaxEntries = 10'000;

    void record(const HttpRequest &request, const QString &path);
    // Keeps at most this many bytes of each body (a long run of large uploads would otherwise hold them
    // all); `bodySize` still tells the whole size. Unlimited unless set.
    void setMaxBodyBytes(qsizetype bytes) { m_maxBodyBytes = bytes; }
    const QList<ReceivedRequest> &requests() const { return m_requests; }
    // The received requests whose path matches `pattern` (see `Fault::path`).
    QList<ReceivedRequest> matching(const QString &pattern, const QByteArray &method = {}) const;
    void clear() { m_requests.clear(); }

private:
    QList<ReceivedRequest> m_requests;
    qsizetype m_maxBodyBytes = -1;
};

} // namespace vesparo::local
