/*
 * Turns location text into a path and a decoded query and back, with the percent-coding this
 * needs. parse drops any fragment, leaves the path undecoded and decodes each key and value once;
 * toString encodes them again, which gives a normal form that callers can compare.
 * inAppRedirectTarget builds on both the query lookup and the lenient decoder to read the place a
 * redirect should lead to.
 */
#include "route/route_location.h"

#include <QUrl>

#include <cctype>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QString decodeQueryPart(QString part) { return decodeUriComponentLenient(part); }
} // namespace

RouteLocation RouteLocation::parse(const QString &text)
{
    RouteLocation location;
    QString rest = text;
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0)
        rest.truncate(hash);
    const qsizetype q = rest.indexOf(u'?');
    location.path = q < 0 ? rest : rest.left(q);
    if (location.path.isEmpty())
        location.path = u"/"_s;
    if (q >= 0) {
        const auto items = QStringView(rest).mid(q + 1).split(u'&', Qt::SkipEmptyParts);
        for (const auto &item : items) {
            // Splits at the first "=" only: "a=b=c" gives "a" the value "b=c", and a bare "a" gets
            // an empty value.
            const qsizetype eq = item.indexOf(u'=');
            const QString key = decodeQueryPart(item.left(eq < 0 ? item.size() : eq).toString());
            const QString value = eq < 0 ? QString() : decodeQueryPart(item.mid(eq + 1).toString());
            location.query.append({key, value});
        }
    }
    return location;
}

QString RouteLocation::toString() const
{
    QString out = path;
    for (qsizetype i = 0; i < query.size(); ++i) {
        out += (i == 0 ? u'?' : u'&');
        out += encodeUriComponent(query[i].first) + u'=' + encodeUriComponent(query[i].second);
    }
    return out;
}

std::optional<QString> RouteLocation::queryValue(const QString &key) const
{
    // When a key is repeated, the first value counts.
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

QString encodeUriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString decodeUriComponentLenient(const QString &text)
{
    // QUrl::fromPercentEncoding turns a malformed escape such as "%zz" into garbage; keep it as it stands.
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // An escape needs two hex digits after the "%", so a "%4" at the end of the text is copied
        // as it is. The uchar casts matter because isxdigit is undefined for negative values.
        if (in[i] == '%' && i + 2 < in.size() && isxdigit(uchar(in[i + 1])) && isxdigit(uchar(in[i + 2]))) {
            out += char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0));
            i += 2;
        } else {
            out += in[i];
        }
    }
    // Read as UTF-8 only once all bytes are collected, since one character can span several
    // escapes: "%C3%A9" is a single "é".
    return QString::fromUtf8(out);
}

std::optional<QString> inAppRedirectTarget(const RouteLocation &location)
{
    const auto raw = location.queryValue(u"redirect_to"_s);
    if (!raw || raw->isEmpty())
        return std::nullopt;
    const QString target = decodeUriComponentLenient(*raw);
    if (!target.startsWith(u'/') || target.startsWith(u"//"_s) || target.startsWith(u"/\\"_s))
        return std::nullopt;
    return target;
}

} // namespace vesparo
