/*
 * Holds one access level for each of three features and converts the set from JSON or a response,
 * and back to JSON or text. Both ways in go through `accessTypeFromName`, so a level name is read
 * alike from either source.
 */
#include "domain/entities/access/access_entity.h"

#include "core/text_form.h"
#include "data/models/response/access_response/access_response.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

AccessType levelOf(const QJsonObject &map, const QString &key)
{
    // A missing key or a value that is not a string, such as 3 or null, is passed on as no name at
    // all.
    const auto value = map.value(key);
    return accessTypeFromName(value.isString() ? std::optional(value.toString()) : std::nullopt);
}

} // namespace

AccessEntity AccessEntity::fromMap(const QJsonObject &map)
{
    return {levelOf(map, u"document"_s), levelOf(map, u"report"_s), levelOf(map, u"contact"_s)};
}

AccessEntity AccessEntity::fromResponse(const AccessResponse &response)
{
    return {accessTypeFromName(response.document), accessTypeFromName(response.report),
            accessTypeFromName(response.contact)};
}

AccessType AccessEntity::of(FeatureType feature) const
{
    switch (feature) {
    case FeatureType::document:
        return document;
    case FeatureType::report:
        return report;
    case FeatureType::contact:
        // Contact leaves the switch to share the final return, which also gives every path a
        // value.
        break;
    }
    return contact;
}

void AccessEntity::set(FeatureType feature, AccessType level)
{
    switch (feature) {
    case FeatureType::document:
        document = level;
        return;
    case FeatureType::report:
        report = level;
        return;
    case FeatureType::contact:
        contact = level;
        return;
    }
}

JsonMap AccessEntity::toMap() const
{
    // The keys must match those in `fromMap`, or a stored level would be read back as missing.
    return {
        {u"document"_s, nameOf(document)}, {u"report"_s, nameOf(report)}, {u"contact"_s, nameOf(contact)}};
}

QString AccessEntity::toString() const
{
    // The qualifier is needed because the member `toString` hides the namespace functions.
    return textForm(u"AccessEntity", {{u"document", vesparo::toString(document)},
                                      {u"report", vesparo::toString(report)},
                                      {u"contact", vesparo::toString(contact)}});
}

size_t qHash(const AccessEntity &access, size_t seed)
{
    return qHashMulti(seed, int(access.document), int(access.report), int(access.contact));
}

} // namespace vesparo
