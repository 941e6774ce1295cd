#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace vesparo {

// A value that would change which endpoint a request reaches ("..", an empty id, or "?" in an upload
// path). Thrown before anything is sent.
class UnsafePathError : public std::invalid_argument {
public:
    explicit UnsafePathError(const QString &what);
};

// Places outside values into the gateway's paths. Every value becomes exactly one path segment: the
// characters a segment may hold as they are (A-Z a-z 0-9 - . _ ~ ! $ & ' ( ) * + , ; = : @), everything
// else percent-encoded as UTF-8, so ordinary ids and numbers like "+1-242…" go out byte for byte.
struct ApiPath {
    // One segment. "", "." and ".." are refused: servers fold them into the neighbouring segments.
    static QString segment(const QString &value);
    // Ids joined with ",", each encoded on its own; an empty list is refused like an empty id.
    static QString segmentList(const QList<QString> &values);
    // A path the service issued (an upload's storage path): keeps its "/" but each part is encoded as a
    // segment; refused when it holds "?" or "#" or a segment "." or "..".
    static QString issuedPath(const QString &path);
    // A value inside a query: as a segment, but "&", "=", "+" and "#" encoded too.
    static QString queryValue(const QString &value);
};

} // namespace vesparo
