/*
 * Reads access levels for documents, reports and contacts from a raw JSON map or a parsed
 * response, and writes them out as a map, a request or text. Both readers end in
 * `accessTypeFromName`, so a name means the same level whichever way it came.
 */
#include "domain/entities/permission/access_entity.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Not text is `none` here; the wire record already refuses it.
std::optional<QString> textAt(const QJsonObject &map, const QString &key)
{
    // A missing key gives an undefined value, which is not a string, so it ends up like a number
    // or null.
    const auto value = map.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}
} // namespace

AccessEntity AccessEntity::fromMap(const QJsonObject &map)
{
    // The order must match the fields: all three share one type, so a swap would compile and move
    // a level to another feature.
    return {accessTypeFromName(textAt(map, u"document"_s)), accessTypeFromName(textAt(map, u"report"_s)),
            accessTypeFromName(textAt(map, u"contact"_s))};
}

AccessEntity AccessEntity::fromResponse(const AccessResponse &response)
{
    return {accessTypeFromName(response.document), accessTypeFromName(response.report),
            accessTypeFromName(response.contact)};
}

JsonMap AccessEntity::toMap() const
{
    return {{u"document"_s, name(document)}, {u"report"_s, name(report)}, {u"contact"_s, name(contact)}};
}

AccessRequest AccessEntity::toRequest() const { return {name(document), name(report), name(contact)}; }

QString AccessEntity::toString() const
{
    return textForm(u"AccessEntity", {{u"document", vesparo::toString(document)},
                                      {u"report", vesparo::toString(report)},
                                      {u"contact", vesparo::toString(contact)}});
}

} // namespace vesparo
