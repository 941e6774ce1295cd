#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vesparo::local {

// A failure to play on the next `count` requests whose path matches `path`.
struct Fault {
    // A path without the leading "/" and without the query; a "{name}" segment matches any one segment
    // and a last segment "*" matches the rest of the path.
    QString path{};
    QByteArray method{}; // empty: any method
    int count = 1;
    int status = 0;             // 0: the request is served as usual
    QByteArray reason{};        // with `status`: the reason phrase; empty: the standard one
    QByteArray body{};          // with `status`: the reply body; empty: {"detail": reason}
    bool withoutReason = false; // with `status`: the status line has no reason phrase
    int delayMs = 0;            // the reply (or the drop) waits this long
    // The connection is closed without a reply. Qt sends a GET or a PUT once more when its connection
    // drops before any answer, so failing one of those takes a count of 2 (a POST or a DELETE of the
    // client goes out once).
    bool drop = false;
    // A reply served as usual, with its entity tag changed: "missing" leaves the ETag header out,
    // "duplicate" sends it twice, "unquoted" sends the bare value, "wrong" another part's tag.
    QByteArray etag{};
    // The reply (or the drop) waits until the held replies are released, however long that takes: a test
    // can look at the client while the request is surely still out.
    bool hold = false;
};

// The queue of injected failures. A request takes the first fault that matches it and still has
// plays left, in the order they were injected.
class FaultInjector {
public:
    void inject(Fault fault);
    void clear() { m_faults.clear(); }
    // The fault to play on this request, if any; counts it as played.
    std::optional<Fault> take(const QByteArray &method, const QString &path);
    int pending() const;

    static bool matches(const QString &pattern, const QString &path);

private:
    QList<Fault> m_faults;
};

} // namespace vesparo::local
