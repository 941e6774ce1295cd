#include "data/services/request_log_format.h"

#include "core/text_form.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

enum class Style { Json, Plain };

QString cutNote(qsizetype bytes) { return u"…("_s + QString::number(bytes) + u" bytes)"_s; }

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
                    text = depth == 0
                               ? RequestLogFormat::maskFreeText(text)
                               : RequestLogFormat::maskJwts(RequestLogFormat::maskAddressQueries(text));
                writeString(text);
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
            writeKey(key);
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
        const bool number = token[0] == '-' || std::isdigit(static_cast<unsigned char>(token[0]));
        if (!number && token != "true" && token != "false" && token != "null")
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
                bool ok = false;
                char16_t unit = char16_t(m_in.mid(m_pos, 4).toUShort(&ok, 16));
                if (!ok)
                    return false;
                m_pos += 4;
                // A surrogate pair arrives as two escapes.
                if (QChar::isHighSurrogate(unit) && m_in.mid(m_pos, 2) == "\\u") {
                    const char16_t low = char16_t(m_in.mid(m_pos + 2, 4).toUShort(&ok, 16));
                    if (ok && QChar::isLowSurrogate(low)) {
                        m_pos += 6;
                        const char16_t pair[2] = {unit, low};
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
    };
    const QString name = normalizedKey(key);
    return name.endsWith(u"token") || name.endsWith(u"password") || secrets.contains(name);
}

QString RequestLogFormat::maskAddressQueries(const QString &text)
{
    static const QRegularExpression address(uR"((https?://[^\s"'<>?#]*)\?[^\s"'<>#]*)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(u'?'))
        return text;
    QString out = text;
    out.replace(address, u"\\1?"_s + kMask);
    return out;
}

QString RequestLogFormat::maskPathTokens(const QString &path)
{
    static const QRegularExpression token(uR"((^|/)(token)/[^/?#\s"'<>]+)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    if (!path.contains(u"token/", Qt::CaseInsensitive))
        return path;
    QString out = path;
    out.replace(token, u"\\1\\2/"_s + kMask);
    return out;
}

QString RequestLogFormat::maskSecretValues(const QString &text)
{
    static const QRegularExpression key(uR"re("((?:[^"\\\r\n]|\\.){1,200})"\s*:\s*)re"_s);
    if (!text.contains(u':'))
        return text;
    QString out;
    qsizetype from = 0;
    auto it = key.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.capturedStart() < from)
            continue; // inside a value masked already
        const qsizetype start = match.capturedEnd();
        if (start >= text.size() || !isSecretKey(match.capturedView(1)))
            continue;
        const qsizetype end = valueEnd(text, start);
        out += QStringView(text).mid(from, start - from);
        const bool quoted = text.at(start) == u'"';
        if (quoted)
            out += u'"';
        out += kMask;
        if (quoted)
            out += u'"';
        from = end;
    }
    if (from == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

QString RequestLogFormat::maskJwts(const QString &text)
{
    // Header, payload and signature in base64url; the header always opens with '{"'.
    static const QRegularExpression jwt(
        uR"((?<![A-Za-z0-9_-])eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)"_s);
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
    QString out = maskJwts(maskSecretValues(maskPathTokens(maskAddressQueries(text))));
    out.replace(opaque, kMask.toString());
    return out;
}

QString RequestLogFormat::address(const QString &address)
{
    return maskPathTokens(maskAddressQueries(address));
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
