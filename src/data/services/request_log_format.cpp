#include "data/services/request_log_format.h"

#include "core/text_form.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

enum class Style { Json, Plain };

QString cutNote(qsizetype bytes) { return u"…("_s + QString::number(bytes) + u" bytes)"_s; }

char16_t codeOf(char c) { return char16_t(uchar(c)); }
char16_t codeOf(QChar c) { return c.unicode(); }

// The four hex digits of a "\u" escape, and nothing else: a looser reading ("d" then a NUL taken as the
// number's end) would swallow the characters after it, such as the "ht" of an address whose query then
// goes unmasked.
template <typename Text> std::optional<char16_t> hexUnit(Text digits)
{
    if (digits.size() != 4)
        return std::nullopt;
    char16_t unit = 0;
    for (const auto c : digits) {
        const char16_t h = codeOf(c);
        const int d = h >= u'0' && h <= u'9'   ? h - u'0'
                      : h >= u'a' && h <= u'f' ? h - u'a' + 10
                      : h >= u'A' && h <= u'F' ? h - u'A' + 10
                                               : -1;
        if (d < 0)
            return std::nullopt;
        unit = char16_t(unit * 16 + d);
    }
    return unit;
}

// Shorter secrets (a flag, a count) are too likely to stand for something else elsewhere in a body.
constexpr qsizetype kMinRepeatedSecret = 6;

// Text inside a body (a key, or a string below the top): what marks a credential wherever it sits, but
// not the long-token rule, which would hide the ids that make a log line useful.
QString maskEmbedded(const QString &text)
{
    return RequestLogFormat::maskJwts(RequestLogFormat::maskSecretValues(RequestLogFormat::maskPathTokens(
        RequestLogFormat::maskAddressQueries(RequestLogFormat::maskCheckoutPages(text)))));
}

// Re-writes JSON text token by token, keeping the order of keys as received, in either compact JSON or
// the plain text form, optionally masking secrets on the way. Gives up on text nested deeper than
// `RequestLogFormat::kMaxDepth`; with a limit, stops once the output passes it and names the size.
class Rewriter {
public:
    Rewriter(const QByteArray &in, Style style, bool mask, qsizetype limit = -1)
        : m_in(in)
        , m_style(style)
        , m_mask(mask)
        , m_limit(limit)
    {}

    std::optional<QString> run()
    {
        skipSpace();
        const bool ok = value(false, 0);
        maskRepeatedSecrets();
        if (m_cut)
            return cut();
        if (!ok)
            return std::nullopt;
        skipSpace();
        if (m_pos != m_in.size())
            return std::nullopt;
        if (m_limit >= 0 && m_out.size() > m_limit)
            return cut();
        return m_out;
    }

private:
    char peek() const { return m_pos < m_in.size() ? m_in[m_pos] : '\0'; }
    void skipSpace()
    {
        while (m_pos < m_in.size() &&
               (m_in[m_pos] == ' ' || m_in[m_pos] == '\n' || m_in[m_pos] == '\r' || m_in[m_pos] == '\t'))
            ++m_pos;
    }

    // Inside a secret nothing is written: its place gets the mask once it has been read.
    void put(QStringView text)
    {
        if (m_silent == 0)
            m_out += text;
    }
    void put(QChar c)
    {
        if (m_silent == 0)
            m_out += c;
    }

    bool full()
    {
        if (m_limit >= 0 && m_out.size() > m_limit)
            m_cut = true;
        return m_cut;
    }

    QString cut() const
    {
        qsizetype keep = m_limit;
        if (keep > 0 && m_out.at(keep - 1).isHighSurrogate())
            --keep;
        return m_out.left(keep) + cutNote(m_in.size());
    }

    void writeMask()
    {
        if (m_style == Style::Json)
            put(u'"');
        put(kMask);
        if (m_style == Style::Json)
            put(u'"');
    }

    void writeSeparator() { put(m_style == Style::Json ? u"," : u", "); }

    // A secret read under its key shows nowhere else in the body either: a checkout session's address
    // carries the session's id.
    void maskRepeatedSecrets()
    {
        for (const QString &secret : std::as_const(m_secrets))
            m_out.replace(secret, kMask.toString());
    }

    static bool isJsonNumber(const QByteArray &t)
    {
        qsizetype i = 0;
        const auto digits = [&] {
            const qsizetype from = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9')
                ++i;
            return i - from;
        };
        if (i < t.size() && t[i] == '-')
            ++i;
        if (i < t.size() && t[i] == '0')
            ++i;
        else if (digits() == 0)
            return false;
        if (i < t.size() && t[i] == '.') {
            ++i;
            if (digits() == 0)
                return false;
        }
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-'))
                ++i;
            if (digits() == 0)
                return false;
        }
        return i == t.size();
    }

    // `depth`: how many lists and maps enclose the value.
    bool value(bool secret, int depth)
    {
        if (secret)
            ++m_silent;
        bool ok = false;
        switch (peek()) {
        case '{':
            ok = object(depth + 1);
            break;
        case '[':
            ok = array(depth + 1);
            break;
        case '"': {
            QString text;
            ok = string(text);
            if (ok && m_silent == 0) {
                if (m_mask)
                    text = depth == 0 ? RequestLogFormat::maskFreeText(text) : maskEmbedded(text);
                writeString(text);
            } else if (ok && m_mask && text.size() >= kMinRepeatedSecret) {
                m_secrets.append(text);
            }
            break;
        }
        default:
            ok = literal();
            break;
        }
        if (secret) {
            --m_silent;
            if (ok)
                writeMask();
        }
        return ok;
    }

    bool object(int depth)
    {
        if (depth > RequestLogFormat::kMaxDepth)
            return false;
        ++m_pos;
        put(u'{');
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            put(u'}');
            return true;
        }
        for (;;) {
            skipSpace();
            QString key;
            if (peek() != '"' || !string(key))
                return false;
            // A key is outside text like any value: a map keyed by addresses or tokens shows them there. A
            // long opaque token as a key is a credential, not an id kept for the reader.
            writeKey(m_mask ? RequestLogFormat::maskFreeText(key) : key);
            skipSpace();
            if (peek() != ':')
                return false;
            ++m_pos;
            skipSpace();
            if (!value(m_mask && RequestLogFormat::isSecretKey(key), depth) || full())
                return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                writeSeparator();
                continue;
            }
            if (peek() != '}')
                return false;
            ++m_pos;
            put(u'}');
            return true;
        }
    }

    bool array(int depth)
    {
        if (depth > RequestLogFormat::kMaxDepth)
            return false;
        ++m_pos;
        put(u'[');
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            put(u']');
            return true;
        }
        for (;;) {
            skipSpace();
            if (!value(false, depth) || full())
                return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                writeSeparator();
                continue;
            }
            if (peek() != ']')
                return false;
            ++m_pos;
            put(u']');
            return true;
        }
    }

    bool literal()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && (std::isalnum(static_cast<unsigned char>(m_in[m_pos])) ||
                                       m_in[m_pos] == '-' || m_in[m_pos] == '+' || m_in[m_pos] == '.'))
            ++m_pos;
        if (m_pos == start)
            return false;
        const QByteArray token = m_in.mid(start, m_pos - start);
        // Anything that only starts like a number ("1eyJ…", "-x") is not JSON: the body falls back to the
        // raw text, masked as free text.
        if (!isJsonNumber(token) && token != "true" && token != "false" && token != "null")
            return false;
        put(QString::fromLatin1(token));
        return true;
    }

    bool string(QString &out)
    {
        ++m_pos; // opening quote
        QByteArray raw;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '"') {
                out = QString::fromUtf8(raw);
                return true;
            }
            if (c != '\\') {
                raw += c;
                continue;
            }
            if (m_pos >= m_in.size())
                return false;
            const char e = m_in[m_pos++];
            switch (e) {
            case '"':
                raw += '"';
                break;
            case '\\':
                raw += '\\';
                break;
            case '/':
                raw += '/';
                break;
            case 'b':
                raw += '\b';
                break;
            case 'f':
                raw += '\f';
                break;
            case 'n':
                raw += '\n';
                break;
            case 'r':
                raw += '\r';
                break;
            case 't':
                raw += '\t';
                break;
            case 'u': {
                if (m_pos + 4 > m_in.size())
                    return false;
                const std::optional<char16_t> first = hexUnit(m_in.mid(m_pos, 4));
                if (!first)
                    return false;
                const char16_t unit = *first;
                m_pos += 4;
                // A surrogate pair arrives as two escapes.
                if (QChar::isHighSurrogate(unit) && m_in.mid(m_pos, 2) == "\\u") {
                    const std::optional<char16_t> low = hexUnit(m_in.mid(m_pos + 2, 4));
                    if (low && QChar::isLowSurrogate(*low)) {
                        m_pos += 6;
                        const char16_t pair[2] = {unit, *low};
                        raw += QString(reinterpret_cast<const QChar *>(pair), 2).toUtf8();
                        break;
                    }
                }
                raw += QString(QChar(unit)).toUtf8();
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    void writeKey(const QString &key)
    {
        if (m_style == Style::Json) {
            writeString(key);
            put(u':');
        } else {
            put(key);
            put(u": ");
        }
    }

    void writeString(const QString &text)
    {
        if (m_style == Style::Plain) {
            put(text);
            return;
        }
        if (m_silent != 0)
            return;
        m_out += u'"';
        for (const QChar c : text) {
            switch (c.unicode()) {
            case '"':
                m_out += u"\\\""_s;
                break;
            case '\\':
                m_out += u"\\\\"_s;
                break;
            case '\b':
                m_out += u"\\b"_s;
                break;
            case '\f':
                m_out += u"\\f"_s;
                break;
            case '\n':
                m_out += u"\\n"_s;
                break;
            case '\r':
                m_out += u"\\r"_s;
                break;
            case '\t':
                m_out += u"\\t"_s;
                break;
            default:
                if (c.unicode() < 0x20)
                    m_out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
                else
                    m_out += c;
            }
        }
        m_out += u'"';
    }

    const QByteArray &m_in;
    Style m_style;
    bool m_mask;
    qsizetype m_limit;
    qsizetype m_pos = 0;
    int m_silent = 0;
    bool m_cut = false;
    QString m_out;
    QStringList m_secrets;
};

QChar firstSignificant(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return QChar::fromLatin1(c);
    }
    return {};
}

// Raw text that is not JSON (or too deeply nested to walk): the start of it, masked as free text.
QString maskedRaw(const QByteArray &bytes)
{
    const bool cut = bytes.size() > RequestLogFormat::kMaxLoggedBody;
    const QString text = RequestLogFormat::maskFreeText(
        QString::fromUtf8(cut ? bytes.left(RequestLogFormat::kMaxLoggedBody) : bytes));
    return cut ? text + cutNote(bytes.size()) : text;
}

// The end of the value that starts at `start` in broken JSON text: a string up to its closing quote, a
// list or map up to its matching bracket, anything else up to the next separator; the end of the text
// when it is cut short.
qsizetype valueEnd(const QString &text, qsizetype start)
{
    const qsizetype n = text.size();
    qsizetype i = start;
    int depth = 0;
    bool inString = false;
    const QChar first = text.at(start);
    if (first != u'"' && first != u'{' && first != u'[') {
        while (i < n && !QStringView(u",}] \t\r\n").contains(text.at(i)))
            ++i;
        return i;
    }
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (inString) {
            if (c == u'\\')
                ++i;
            else if (c == u'"') {
                inString = false;
                if (depth == 0)
                    return i + 1;
            }
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            if (--depth == 0)
                return i + 1;
        }
    }
    return n;
}

// A key without case and separators: "verification_code", "verificationCode" and "Verification-Code"
// are one key.
QString normalizedKey(QStringView key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c != u'_' && c != u'-' && c != u' ' && c != u'.')
            out += c.toLower();
    }
    return out;
}

// Where a key opened by the quote at `open` ends: the indexes of its closing quote and of its colon, when
// the quote closes within a key's length on the same line and a colon follows.
std::optional<std::pair<qsizetype, qsizetype>> keyEnd(const QString &text, qsizetype open)
{
    constexpr qsizetype kMaxKey = 256;
    const qsizetype n = text.size();
    qsizetype i = open + 1;
    for (; i < n && i - open <= kMaxKey; ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            ++i;
        else if (c == u'"' || c == u'\n' || c == u'\r')
            break;
    }
    if (i >= n || text.at(i) != u'"' || i == open + 1 || i - open > kMaxKey)
        return std::nullopt;
    const qsizetype close = i++;
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i >= n || text.at(i) != u':')
        return std::nullopt;
    return std::pair{close, i};
}

// A key as its reader sees it: "pass\u0077ord" is "password".
QString decodedKey(QStringView raw)
{
    if (!raw.contains(u'\\'))
        return raw.toString();
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != u'\\' || i + 1 >= raw.size()) {
            out += raw.at(i);
            continue;
        }
        const QChar e = raw.at(++i);
        const std::optional<char16_t> unit =
            e == u'u' && i + 4 < raw.size() ? hexUnit(raw.sliced(i + 1, 4)) : std::nullopt;
        if (unit) {
            out += QChar(*unit);
            i += 4;
        } else {
            out += e;
        }
    }
    return out;
}

} // namespace

bool RequestLogFormat::isSecretKey(QStringView key)
{
    // Credentials, then a contact sheet's personal identifiers.
    static const QStringList secrets{
        u"sessioninfo"_s,
        u"code"_s,
        u"verificationcode"_s,
        u"smscode"_s,
        u"otp"_s,
        u"otpcode"_s,
        u"oobcode"_s,
        u"authcode"_s,
        u"mfacode"_s,
        u"resetcode"_s,
        u"passcode"_s,
        u"password"_s,
        u"authorization"_s,
        u"jwt"_s,
        u"secret"_s,
        u"clientsecret"_s,
        u"apikey"_s,
        u"ssn"_s,
        u"socialsecuritynumber"_s,
        u"veteranfilenumber"_s,
        u"dateofbirth"_s,
        // A checkout session's id and payment page, and the promotion code paid with.
        u"sessionid"_s,
        u"checkouturl"_s,
        u"promocode"_s,
    };
    const QString name = normalizedKey(key);
    return name.endsWith(u"token") || name.endsWith(u"password") || secrets.contains(name);
}

QString RequestLogFormat::maskAddressQueries(const QString &text)
{
    // A chat socket's address carries its token in the query too.
    static const QRegularExpression address(uR"(((?:https?|wss?)://[^\s"'<>?#]*)\?[^\s"'<>#]*)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(u'?'))
        return text;
    QString out = text;
    out.replace(address, u"\\1?"_s + kMask);
    return out;
}

QString RequestLogFormat::maskPathTokens(const QString &path)
{
    // A checkout page's path names its session, as the session calls of the service do.
    static const QRegularExpression token(uR"((^|/)(token|sessions|checkout)/[^/?#\s"'<>]+)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    if (!path.contains(u"token/", Qt::CaseInsensitive) && !path.contains(u"sessions/", Qt::CaseInsensitive) &&
        !path.contains(u"checkout/", Qt::CaseInsensitive))
        return path;
    QString out = path;
    out.replace(token, u"\\1\\2/"_s + kMask);
    return out;
}

QString RequestLogFormat::maskCheckoutPages(const QString &text)
{
    static const QRegularExpression page(uR"((https?://checkout\.[^\s"'<>/?#]*)[/?#][^\s"'<>]*)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(u"checkout.", Qt::CaseInsensitive))
        return text;
    QString out = text;
    out.replace(page, u"\\1/"_s + kMask);
    return out;
}

QString RequestLogFormat::maskSecretValues(const QString &text)
{
    if (!text.contains(u':'))
        return text;
    // Every quote may open a key: in broken text a value can itself read as a key ("code":"password":"x"),
    // and a quote escaped for an outer string still opens one for a reader of the inner text. The ranges of
    // secret values are collected first and may overlap.
    QList<std::pair<qsizetype, qsizetype>> ranges;
    const qsizetype n = text.size();
    for (qsizetype open = text.indexOf(u'"'); open >= 0; open = text.indexOf(u'"', open + 1)) {
        const auto key = keyEnd(text, open);
        if (!key)
            continue;
        const auto [close, colon] = *key;
        qsizetype start = colon + 1;
        while (start < n && text.at(start).isSpace())
            ++start;
        if (start >= n || !isSecretKey(decodedKey(QStringView(text).sliced(open + 1, close - open - 1))))
            continue;
        ranges.append({start, valueEnd(text, start)});
    }
    if (ranges.isEmpty())
        return text;
    std::sort(ranges.begin(), ranges.end());
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < ranges.size();) {
        const qsizetype start = std::max(ranges[i].first, from);
        qsizetype end = ranges[i].second;
        for (++i; i < ranges.size() && ranges[i].first <= end; ++i)
            end = std::max(end, ranges[i].second);
        if (end <= start)
            continue;
        out += QStringView(text).sliced(from, start - from);
        const bool quoted = text.at(start) == u'"';
        if (quoted)
            out += u'"';
        out += kMask;
        if (quoted)
            out += u'"';
        from = end;
    }
    out += QStringView(text).sliced(from);
    return out;
}

QString RequestLogFormat::maskJwts(const QString &text)
{
    // Header, payload and signature in base64url; the header always opens with '{"'.
    // Whatever stands before it: a JWT glued to what precedes it ("t%3DeyJ…", "id=1eyJ…") is one too.
    // Every dotted segment that follows belongs to it, so that "eyJx." glued before a JWT cannot cut
    // its signature off. A header whose first letter went into what precedes it (an escape such as
    // "\u00e" decoded with it) is found from its payload, which opens with '{"' too; a header that still
    // has its "eyJ" starts there, not at what is glued before it.
    static const QRegularExpression jwt(
        uR"((?:eyJ[A-Za-z0-9_-]*|(?:(?!eyJ)[A-Za-z0-9_-])*(?=\.eyJ))(?:\.[A-Za-z0-9_-]*){2,})"_s);
    if (!text.contains(u"eyJ"))
        return text;
    QString out = text;
    out.replace(jwt, kMask.toString());
    return out;
}

QString RequestLogFormat::maskFreeText(const QString &text)
{
    static const QRegularExpression opaque(
        uR"((?<![A-Za-z0-9_-])(?=[A-Za-z_-]*[0-9])(?=[0-9_-]*[A-Za-z])[A-Za-z0-9_-]{32,}(?![A-Za-z0-9_-]))"_s);
    QString out = maskJwts(maskSecretValues(maskPathTokens(maskAddressQueries(maskCheckoutPages(text)))));
    out.replace(opaque, kMask.toString());
    return out;
}

QString RequestLogFormat::address(const QString &address)
{
    return maskPathTokens(maskAddressQueries(maskCheckoutPages(address)));
}

QString RequestLogFormat::body(const QByteArray &json)
{
    if (auto text = Rewriter(json, Style::Plain, true, kMaxLoggedBody).run())
        return *text;
    return maskedRaw(json);
}

QString RequestLogFormat::reply(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return u"null"_s;
    const Style style = firstSignificant(body) == u'{' ? Style::Json : Style::Plain;
    if (auto text = Rewriter(body, style, true, kMaxLoggedBody).run())
        return *text;
    return maskedRaw(body);
}

QString RequestLogFormat::plainText(const QByteArray &json)
{
    if (auto text = Rewriter(json, Style::Plain, false).run())
        return *text;
    return QString::fromUtf8(json);
}

} // namespace vesparo
