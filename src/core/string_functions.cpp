/*
 * Finds citation links in a text by regular expression and rewrites them either way, and strips
 * HTML comments. Text between matches is copied through unchanged. Shortening hands each match to
 * a parser that takes id and page from the fragment or else the path, and the name from the
 * fragment alone. Expanding collects the captures in a hash, from which the full link is assembled
 * with id and name encoded again. The overloads without a base address take it from the app
 * configuration.
 */
#include "core/string_functions.h"

#include "core/app_config.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Percent-decoding that refuses what a lenient decoder would pass through: a "%" without two hex
// digits, or bytes that are not UTF-8.
std::optional<QString> decodeComponent(QStringView text)
{
    // Escapes are gathered as bytes and decoded only at the end, because one character may span
    // several: "%C3%A9" gives the bytes C3 A9, which together make "é".
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype percent = text.indexOf(u'%', i);
        bytes += text.mid(i, (percent < 0 ? text.size() : percent) - i).toUtf8();
        if (percent < 0)
            break;
        // Both digits must lie inside the text: "a%4" has size 3 and its percent at 1, and 1 + 2
        // reaches 3, so it is refused.
        if (percent + 2 >= text.size())
            return std::nullopt;
        const int hi = hexValue(text[percent + 1]);
        const int lo = hexValue(text[percent + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes += char(hi * 16 + lo);
        i = percent + 3;
    }
    // Stateless makes a sequence cut off at the end count as an error. Assigning to a QString runs
    // the conversion, which has to happen before hasError is asked.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// Parentheses are encoded too: left bare they would end the markdown link's address early.
QString encodeComponent(const QString &text)
{
    // "a/b (1)" becomes "a%2Fb%20%281%29"; the result is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'"));
}

// The first "name=value" piece of the fragment, its value as written.
std::optional<QString> fragmentParam(QStringView fragment, QStringView name)
{
    for (const auto piece : fragment.split(u'&')) {
        const auto parts = piece.split(u'=');
        if (parts.size() == 2 && parts[0] == name)
            return parts[1].toString();
    }
    return std::nullopt;
}

std::optional<QString> compactLink(const QString &linkText, const QString &address,
                                   const QString &viewerBaseUrl)
{
    if (!QUrl(address, QUrl::TolerantMode).isValid())
        return std::nullopt;
    // Path segments are counted after the viewer's own address, so a viewer below a path works the same.
    const QStringView rest = QStringView(address).mid(viewerBaseUrl.size());
    // The fragment is cut off before the query is looked for, so a "?" inside the fragment does
    // not shorten the path.
    const qsizetype hash = rest.indexOf(u'#');
    const QStringView fragment = hash < 0 ? QStringView() : rest.mid(hash + 1);
    QStringView path = hash < 0 ? rest : rest.left(hash);
    if (const qsizetype query = path.indexOf(u'?'); query >= 0)
        path = path.left(query);
    QList<QStringView> segments = path.split(u'/');
    // A trailing slash leaves an empty last segment: "ab/3/" counts as "ab" and "3".
    if (!segments.isEmpty() && segments.last().isEmpty())
        segments.removeLast();

    auto segment = [&](qsizetype i) -> std::optional<QString> {
        // The path serves only when it has at least two segments, so a lone one is not read as an
        // id.
        if (segments.size() < 2)
            return std::nullopt;
        return decodeComponent(segments[i]);
    };
    auto fileId = fragmentParam(fragment, u"file_id");
    // An id in the fragment that does not decode leaves the whole link untouched; the path is not
    // tried instead.
    if (fileId)
        fileId = decodeComponent(*fileId);
    else
        fileId = segment(0);
    auto page = fragmentParam(fragment, u"page");
    if (!page)
        page = segment(1);
    std::optional<QString> name;
    if (const auto encoded = fragmentParam(fragment, u"file_name")) {
        name = decodeComponent(*encoded);
        if (!name)
            return std::nullopt;
    }
    if (!fileId || !page)
        return std::nullopt;
    QString out = u'[' + linkText + u"](file_id:"_s + *fileId;
    if (name && !name->isEmpty())
        out += u", file_name:"_s + *name;
    out += u", page:"_s + *page + u')';
    return out;
}

} // namespace

QString StringFunctions::simplifySourceLink(const QString &text)
{
    return simplifySourceLink(text, AppConfig::instance().documentViewerUrl());
}

QString StringFunctions::simplifySourceLink(const QString &text, const QString &viewerBaseUrl)
{
    // With an empty base the pattern would match every markdown link, whatever it points to.
    if (viewerBaseUrl.isEmpty())
        return text;
    const QRegularExpression link(u"\\[([^\\]]+)\\]\\(("_s + QRegularExpression::escape(viewerBaseUrl) +
                                  u"[^)]+)\\)"_s);
    QString out;
    qsizetype last = 0;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        if (const auto compact = compactLink(m.captured(1), m.captured(2), viewerBaseUrl))
            out += *compact;
        else
            out += m.capturedView();
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString StringFunctions::expandShorthandSourceLinks(const QString &text)
{
    return expandShorthandSourceLinks(text, AppConfig::instance().documentViewerUrl());
}

QString StringFunctions::expandShorthandSourceLinks(const QString &text, const QString &viewerBaseUrl)
{
    static const QRegularExpression compact(
        u"\\[([^\\]]+)\\]\\(file_id:([^,\\s]+)(?:,\\s*file_name:([^,]+))?,\\s*page:(\\d+)\\)"_s);
    QString out;
    qsizetype last = 0;
    for (auto it = compact.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        QHash<QString, QString> parts{{u"link_text"_s, m.captured(1).trimmed()},
                                      {u"file_id"_s, m.captured(2).trimmed()},
                                      {u"page"_s, m.captured(4).trimmed()}};
        if (m.hasCaptured(3))
            parts.insert(u"file_name"_s, m.captured(3).trimmed());
        out += buildSourceLink(parts, viewerBaseUrl);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString StringFunctions::buildSourceLink(const QHash<QString, QString> &parts, const QString &viewerBaseUrl)
{
    // The id comes from pasted text: encoded as one segment so that it cannot reach another path or
    // add parameters.
    const QString id = encodeComponent(parts.value(u"file_id"_s));
    const QString page = parts.value(u"page"_s);
    const QString name = parts.value(u"file_name"_s);
    // The base is joined directly to the id, so it must bring its own closing slash. Id "ab", page
    // "3" and no name end in "ab/3#", where compactLink finds both in the path.
    QString out = u'[' + parts.value(u"link_text"_s) + u"]("_s + viewerBaseUrl + id + u'/' + page + u'#';
    if (!name.isEmpty())
        out += u"file_id="_s + id + u"&file_name="_s + encodeComponent(name) + u"&page="_s + page;
    return out + u')';
}

QString StringFunctions::removeHtmlComments(const QString &text)
{
    static const QRegularExpression comment(u"<!--[\\s\\S]*?-->"_s);
    static const QRegularExpression spaces(u"\\s{2,}"_s, QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    // Comments go first, so that the blanks on either side of one meet and fold: "a <!-- x --> b"
    // ends as "a b".
    out.remove(comment);
    out.replace(spaces, u" "_s);
    return out.trimmed();
}

} // namespace vesparo
