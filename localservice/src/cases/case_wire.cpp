/*
 * Turns cases, permissions and access levels into the JSON the service sends, and checks the
 * access object a request brings in. Single cases and rows are built as QJsonObject values. The
 * list of cases takes a second path that appends text to one byte array, through two small helpers
 * for strings and fields. Both paths describe the same row, so a change to the row's keys has to
 * be made in each of them.
 */
#include "cases/case_wire.h"

#include "rest/wire_shapes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

namespace {

constexpr const char16_t *kContactKeys[] = {u"id",
                                            u"owner_id",
                                            u"first_name",
                                            u"middle_name",
                                            u"last_name",
                                            u"date_of_birth",
                                            u"date_of_death",
                                            u"gender",
                                            u"address1",
                                            u"address2",
                                            u"address_city",
                                            u"address_province",
                                            u"address_state",
                                            u"address_zip_code",
                                            u"address_country",
                                            u"phone_number",
                                            u"mobile_number",
                                            u"email",
                                            u"social_security_number",
                                            u"veteran_file_number",
                                            u"married_status",
                                            u"married_date",
                                            u"divorced_date",
                                            u"divorced_state"};

// Plain ASCII that JSON takes as it is.
bool plainAscii(char16_t c) { return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\'; }

// A JSON string as Qt's compact writer puts it: UTF-8, with quotes, backslashes and control characters
// escaped, and so is a surrogate without its other half. Runs of plain ASCII are copied at once, the rest
// converted run by run.
void appendString(QByteArray &out, QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    out += '"';
    qsizetype i = 0;
    // Each pass takes one of three: a run of plain ASCII, a run of other characters that UTF-8 can
    // hold, or a single character to escape. For é"a that is a converted run, an escaped quote,
    // then a copied run.
    while (i < size) {
        qsizetype end = i;
        while (end < size && plainAscii(chars[end]))
            ++end;
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char *to = out.data() + at;
            for (qsizetype k = i; k < end; ++k)
                *to++ = char(chars[k]);
            i = end;
            continue;
        }
        // A surrogate without its other half is escaped, as Qt writes it.
        const auto lone = [&](qsizetype k) {
            if (QChar::isHighSurrogate(chars[k]))
                return k + 1 >= size || !QChar::isLowSurrogate(chars[k + 1]);
            if (QChar::isLowSurrogate(chars[k]))
                return k == 0 || !QChar::isHighSurrogate(chars[k - 1]);
            return false;
        };
        // Stops before a lone surrogate because toUtf8 would replace it and lose its value. Both
        // halves of a proper pair pass the test, so a pair is never split between two runs.
        while (end < size && chars[end] >= 0x80 && !lone(end))
            ++end;
        if (end > i) {
            out += text.sliced(i, end - i).toUtf8();
            i = end;
            continue;
        }
        // Neither run moved, so this is a quote, a backslash, a control character or a lone
        // surrogate. Stepping i here is what lets the loop go on.
        switch (const char16_t c = chars[i++]) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            out += "\\u";
            for (const int shift : {12, 8, 4, 0})
                out += kHex[(c >> shift) & 0xf];
        }
    }
    out += '"';
}

// The key is copied without escaping, so it has to be plain ASCII without quotes or backslashes;
// the callers pass literals.
void appendField(QByteArray &out, const char *key, const QString &text)
{
    out += '"';
    out += key;
    out += "\":";
    appendString(out, text);
}

} // namespace

QJsonObject access(const Access &a)
{
    return {{u"document"_s, a.document}, {u"report"_s, a.report}, {u"contact"_s, a.contact}};
}

Access accessFrom(const QJsonValue &value)
{
    if (!value.isObject())
        throw ServiceError(400, u"\"access\" must be an object"_s);
    const auto o = value.toObject();
    const auto level = [&](const QString &key) {
        // A missing key or a value that is not a string becomes an empty string here, and so ends
        // in the same 400 as an unknown level.
        QString l = o.value(key).toString();
        if (l != u"read" && l != u"write" && l != u"none")
            throw ServiceError(400, u"\"access."_s + key + u"\" must be read, write or none"_s);
        return l;
    };
    // The levels are given by position, so their order has to follow the fields of Access; a swap
    // would still compile.
    return {level(u"document"_s), level(u"report"_s), level(u"contact"_s)};
}

QJsonObject contact(const QJsonObject &sheet) { return texts(sheet, kContactKeys); }

QJsonObject caseRecord(const CaseRecord &c)
{
    return {{u"contact"_s, contact(c.contact)},
            {u"contact_spouse"_s, contact(c.contactSpouse)},
            {u"date_created"_s, c.dateCreated},
            {u"date_updated"_s, c.dateUpdated},
            {u"id"_s, c.id},
            {u"name"_s, c.name},
            {u"owner_id"_s, c.ownerId},
            {u"organization_id"_s, orNull(c.organizationId)}};
}

QJsonObject caseRow(const CaseRecord &c, const CasePermission &p)
{
    return {
        {u"id"_s, c.id},
        {u"owner_id"_s, c.ownerId},
        {u"organization_id"_s, orNull(c.organizationId)},
        {u"name"_s, c.name},
        {u"permission"_s, QJsonObject{{u"id"_s, p.id}, {u"type"_s, p.type}, {u"access"_s, access(p.access)}}},
        {u"date_created"_s, c.dateCreated},
        {u"date_updated"_s, c.dateUpdated}};
}

// Each row's case pointer is followed without a check, so it must be set and stay valid during the
// call. An empty list gives {"cases":[]}.
QByteArray caseListJson(const QList<std::pair<const CaseRecord *, CasePermission>> &rows)
{
    QByteArray out;
    // A rough size to save regrowing while appending, not a limit: 10 rows reserve 4064 bytes.
    out.reserve(64 + rows.size() * 400);
    out += "{\"cases\":[";
    bool first = true;
    // Keys in the order a JSON object keeps them (sorted), as `caseRow` written by Qt.
    for (const auto &[c, p] : rows) {
        if (!first)
            out += ',';
        first = false;
        out += '{';
        appendField(out, "date_created", c->dateCreated);
        out += ',';
        appendField(out, "date_updated", c->dateUpdated);
        out += ',';
        appendField(out, "id", c->id);
        out += ',';
        appendField(out, "name", c->name);
        // Written out here because appendField can only write a string, while a case without an
        // organization needs null.
        out += ",\"organization_id\":";
        if (c->organizationId.isEmpty())
            out += "null";
        else
            appendString(out, c->organizationId);
        out += ',';
        appendField(out, "owner_id", c->ownerId);
        // The nested objects are sorted as well: contact, document and report inside access, then
        // id and type after it.
        out += ",\"permission\":{\"access\":{";
        appendField(out, "contact", p.access.contact);
        out += ',';
        appendField(out, "document", p.access.document);
        out += ',';
        appendField(out, "report", p.access.report);
        out += "},";
        appendField(out, "id", p.id);
        out += ',';
        appendField(out, "type", p.type);
        out += "}}";
    }
    out += "]}";
    return out;
}

} // namespace vesparo::local::wire
