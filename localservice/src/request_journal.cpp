/*
 * Keeps a bounded record of received requests and finds them again by path pattern and method.
 */
#include "request_journal.h"

#include "fault_injector.h"

namespace vesparo::local {

QByteArray ReceivedRequest::header(const QByteArray &name) const
{
    // If a header was sent more than once, the first one wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void RequestJournal::record(const HttpRequest &request, const QString &path)
{
    // At 10,000 entries the oldest goes before the new one is added.
    if (m_requests.size() >= kMaxEntries)
        m_requests.removeFirst();
    // A negative limit keeps whole bodies; 0 keeps none of their bytes.
    const QByteArray body = m_maxBodyBytes >= 0 && request.body.size() > m_maxBodyBytes
                                ? request.body.left(m_maxBodyBytes)
                                : request.body;
    m_requests.append(
        {request.method, path, request.rawQuery, request.headers, body, request.target, request.body.size()});
}

QList<ReceivedRequest> RequestJournal::matching(const QString &pattern, const QByteArray &method) const
{
    QList<ReceivedRequest> out;
    for (const auto &request : m_requests) {
        // An empty method matches every method.
        if ((method.isEmpty() || request.method == method) && FaultInjector::matches(pattern, request.path))
            out.append(request);
    }
    return out;
}

} // namespace vesparo::local
