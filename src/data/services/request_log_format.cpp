#include "data/services/request_log_format.h"

#include "core/text_form.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

enum class Style { Json, Plain };

// Re-writes JSON text token by token, keeping the order of keys as received, in either compact JSON or
// the plain text form, optionally masking secrets on the way.
class Rewriter {
public:
    Rewriter(const QByteArray &in, Style style, bool mask)
        : m_in(in)
        , m_style(style)
        , m_mask(mask)
    {}

    std::optional<QString> run()
    {
        skipSpace();
        if (!value(false))
            return std::nullopt;
        skipSpace();
        if (m_pos != m_in.size())
            return std::nullopt;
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

    void writeMask()
    {
        if (m_style == Style::Json)
            m_out += u'"' + kMask + u'"';
        else
            m_out += kMask;
    }

    bool value(bool secret)
    {
        const qsizetype start = m_out.size();
        bool ok = false;
        switch (peek()) {
        case '{':
            ok = object();
            break;
        case '[':
            ok = array();
            break;
        case '"': {
            QString text;
            ok = string(text);
            if (ok && !secret)
                writeString(m_mask ? RequestLogFormat::maskAddressQueries(text) : text);
            break;
        }
        default:
            ok = literal();
            break;
        }
        if (ok && secret) {
            m_out.truncate(start);
            writeMask();
        }
        return ok;
    }

    bool object()
    {
        ++m_pos;
        m_out += u'{';
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            m_out += u'}';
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
            if (!value(m_mask && RequestLogFormat::isSecretKey(key)))
                return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                m_out += m_style == Style::Json ? u","_s : u", "_s;
                continue;
            }
            if (peek() != '}')
                return false;
            ++m_pos;
            m_out += u'}';
            return true;
        }
    }

    bool array()
    {
        ++m_pos;
        m_out += u'[';
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            m_out += u']';
            return true;
        }
        for (;;) {
            skipSpace();
            if (!value(false))
                return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                m_out += m_style == Style::Json ? u","_s : u", "_s;
                continue;
            }
            if (peek() != ']')
                return false;
            ++m_pos;
            m_out += u']';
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
        m_out += QString::fromLatin1(token);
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
            m_out += u':';
        } else {
            m_out += key + u": "_s;
        }
    }

    void writeString(const QString &text)
    {
        if (m_style == Style::Plain) {
            m_out += text;
            return;
        }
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
    qsizetype m_pos = 0;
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

} // namespace

bool RequestLogFormat::isSecretKey(QStringView key)
{
    // Credentials, then a contact sheet's personal identifiers.
    return key.endsWith(u"token", Qt::CaseInsensitive) || key == u"sessionInfo" ||
           key == u"verification_code" || key == u"code" || key == u"social_security_number" ||
           key == u"veteran_file_number" || key == u"date_of_birth";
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

QString RequestLogFormat::address(const QString &address)
{
    static const QRegularExpression shareToken(uR"((^|/)invitation/token/[^/?#]+)"_s);
    QString out = maskAddressQueries(address);
    out.replace(shareToken, u"\\1invitation/token/"_s + kMask);
    return out;
}

QString RequestLogFormat::body(const QByteArray &json)
{
    if (auto text = Rewriter(json, Style::Plain, true).run())
        return *text;
    return maskAddressQueries(QString::fromUtf8(json));
}

QString RequestLogFormat::reply(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return u"null"_s;
    const Style style = firstSignificant(body) == u'{' ? Style::Json : Style::Plain;
    if (auto text = Rewriter(body, style, true).run())
        return *text;
    return maskAddressQueries(QString::fromUtf8(body));
}

QString RequestLogFormat::plainText(const QByteArray &json)
{
    if (auto text = Rewriter(json, Style::Plain, false).run())
        return *text;
    return QString::fromUtf8(json);
}

} // namespace vesparo
