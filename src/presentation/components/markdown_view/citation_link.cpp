#include "presentation/components/markdown_view/citation_link.h"

#include "core/app_config.h"

#include <QDebug>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Query-string decoding: "+" is a blank, "%XX" a byte of UTF-8. A "%" without two hex digits or bytes
// that are not UTF-8 make the whole reading fail, so the caller can fall back to the raw pieces.
std::optional<QString> decodeQueryComponent(QStringView text, QString *error)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plain = 0; // start of the run of ordinary characters, added whole to keep surrogate pairs
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'+' && c != u'%')
            continue;
        bytes += text.mid(plain, i - plain).toUtf8();
        if (c == u'+') {
            bytes += ' ';
        } else {
            const int hi = i + 1 < text.size() ? hexValue(text[i + 1].unicode()) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text[i + 2].unicode()) : -1;
            if (hi < 0 || lo < 0) {
                *error = u"Illegal percent encoding in \""_s + text.toString() + u'"';
                return std::nullopt;
            }
            bytes += char(hi * 16 + lo);
            i += 2;
        }
        plain = i + 1;
    }
    bytes += text.mid(plain).toUtf8();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        *error = u"Invalid UTF-8 in \""_s + text.toString() + u'"';
        return std::nullopt;
    }
    return decoded;
}

QHash<QString, QString> readFragment(QStringView fragment)
{
    QHash<QString, QString> params;
    QString error;
    bool failed = false;
    for (const auto piece : fragment.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = piece.indexOf(u'=');
        const auto name = decodeQueryComponent(eq < 0 ? piece : piece.left(eq), &error);
        const auto value =
            eq < 0 ? std::optional<QString>(QString()) : decodeQueryComponent(piece.mid(eq + 1), &error);
        if (!name || !value) {
            failed = true;
            break;
        }
        params.insert(*name, *value);
    }
    if (!failed)
        return params;

    qDebug().noquote() << u"Error parsing fragment params: "_s + error;
    // By hand: only clean "name=value" pieces count, and they stay as written.
    params.clear();
    for (const auto piece : fragment.split(u'&')) {
        const auto parts = piece.split(u'=');
        if (parts.size() == 2)
            params.insert(parts[0].toString(), parts[1].toString());
    }
    return params;
}

} // namespace

LinkTarget parseCitationLink(const QString &href, const QString &viewerBaseUrl)
{
    LinkTarget target;
    const QUrl url(href, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return target;
    const QUrl viewer(viewerBaseUrl, QUrl::TolerantMode);
    const QString viewerHost = viewer.host();
    const bool onViewer = !viewerHost.isEmpty() && url.host() == viewerHost;
    if (!onViewer)
        return target;

    const qsizetype hash = href.indexOf(u'#');
    const auto params = readFragment(hash < 0 ? QStringView() : QStringView(href).mid(hash + 1));
    // A viewer served over plain http (a local stand-in of the service) cites with its own scheme.
    const QString scheme = url.scheme().toLower();
    const bool citationScheme = scheme == u"https"_s || scheme == viewer.scheme().toLower();
    if (citationScheme && params.contains(u"file_id"_s) && params.contains(u"file_name"_s) &&
        params.contains(u"page"_s)) {
        target.kind = LinkTarget::Kind::Citation;
        target.fileId = params.value(u"file_id"_s);
        target.page = params.value(u"page"_s);
        target.fileName = params.value(u"file_name"_s);
        if (params.contains(u"snippet"_s))
            target.snippet = params.value(u"snippet"_s);
        return target;
    }

    // Segments count after the viewer's own path, so a viewer below a path works the same.
    QString path = url.path(QUrl::FullyEncoded);
    const QString viewerPath = viewer.path(QUrl::FullyEncoded);
    if (viewerPath.size() > 1 && path.startsWith(viewerPath))
        path = u'/' + path.mid(viewerPath.size());
    const QStringList segments = path.mid(1).split(u'/');
    if (path.startsWith(u'/') && segments.size() == 2 && !segments[0].isEmpty() && !segments[1].isEmpty()) {
        target.kind = LinkTarget::Kind::ViewerPage;
        target.fileId = QUrl::fromPercentEncoding(segments[0].toUtf8());
        target.page = QUrl::fromPercentEncoding(segments[1].toUtf8());
    }
    return target;
}

LinkTarget parseCitationLink(const QString &href)
{
    return parseCitationLink(href, AppConfig::instance().documentViewerUrl());
}

} // namespace vesparo
