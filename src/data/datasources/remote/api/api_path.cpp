/*
 * Turns outside values into URL text, either refusing them with `UnsafePathError` or
 * percent-encoding them. `segmentList` and `issuedPath` split their work into parts and send each
 * through `segment`, so its refusals hold for them too.
 */
#include "data/datasources/remote/api/api_path.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Legal in a path segment besides the unreserved characters, which are never encoded.
constexpr char kSegmentLegal[] = "!$&'()*+,;=:@";
// Lacks "&", "=" and "+", which a query reader may take for separators or a space.
constexpr char kQueryLegal[] = "!$'()*,;:@";

QString encode(const QString &value, const char *legal)
{
    // The encoded bytes are plain ASCII, so Latin-1 loses nothing: "a b/é" becomes
    // "a%20b%2F%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArray(legal)));
}
} // namespace

UnsafePathError::UnsafePathError(const QString &what)
    : std::invalid_argument(what.toStdString())
{}

QString ApiPath::segment(const QString &value)
{
    // An empty one folds "users/{id}/cases" into "users//cases", which a server may read as another path.
    if (value.isEmpty())
        throw UnsafePathError(u"an empty value cannot stand as a path segment"_s);
    // Dots are unreserved, so encoding would let both through unchanged.
    if (value == u"."_s || value == u".."_s)
        throw UnsafePathError(u"\"%1\" cannot stand as a path segment"_s.arg(value));
    return encode(value, kSegmentLegal);
}

QString ApiPath::segmentList(const QList<QString> &values)
{
    if (values.isEmpty())
        throw UnsafePathError(u"an empty list cannot stand as a path segment"_s);
    QStringList encoded;
    encoded.reserve(values.size());
    for (const auto &value : values)
        encoded.append(segment(value));
    return encoded.join(u',');
}

QString ApiPath::issuedPath(const QString &path)
{
    if (path.contains(u'?') || path.contains(u'#'))
        throw UnsafePathError(u"an issued path must not hold \"?\" or \"#\""_s);
    // A leading, trailing or doubled "/" yields an empty part, which `segment` refuses.
    QStringList parts = path.split(u'/');
    for (auto &part : parts)
        part = segment(part);
    return parts.join(u'/');
}

QString ApiPath::queryValue(const QString &value) { return encode(value, kQueryLegal); }

} // namespace vesparo
