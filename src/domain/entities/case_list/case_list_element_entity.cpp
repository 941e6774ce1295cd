/*
 * Converts one row of the case list reply into an entity, and writes it out as JSON, text or a
 * hash. Unlike a full case, a row tolerates bad dates, so one odd value does not stop the row from
 * being built. A row without a permission still gets one, made from an empty JSON object.
 */
#include "domain/entities/case_list/case_list_element_entity.h"

#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/get_case_list_response/case_list_response.h"
#include "domain/entities/case_list/case_entity.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// A missing text and a text that does not parse end in the same epoch value. For example, 10:00
// with the offset +02:00 is kept as 08:00 UTC, while 10:00 without a zone stays 10:00 local time.
QDateTime lenientDate(const std::optional<QString> &text)
{
    const auto parsed = text ? iso8601::parse(*text) : std::nullopt;
    if (!parsed)
        return epochDateTime();
    // toUTC() keeps the instant and changes only how it is expressed.
    return parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toUTC();
}

} // namespace

CaseListElementEntity CaseListElementEntity::fromResponse(const CaseListResponse &r)
{
    // Reading an empty object for a missing permission takes the usual path for missing keys:
    // empty id, no access, and the type that permissionTypeFromName() gives for nullopt.
    return {r.id.value_or(QString()),
            r.ownerId.value_or(QString()),
            r.organizationId.value_or(QString()),
            r.name.value_or(QString()),
            r.permission ? CasePermissionEntity::fromResponse(*r.permission)
                         : CasePermissionEntity::fromMap(QJsonObject()),
            lenientDate(r.dateCreated),
            lenientDate(r.dateUpdated)};
}

JsonMap CaseListElementEntity::toMap() const
{
    // The dates are written as text here, while CaseEntity::toMap() writes milliseconds under the
    // same keys, so the two maps are not interchangeable.
    return {{u"id"_s, id},
            {u"owner_id"_s, ownerId},
            {u"organization_id"_s, organizationId},
            {u"name"_s, name},
            {u"permission"_s, permission},
            {u"date_created"_s, iso8601::toZoneKeepingString(dateCreated)},
            {u"date_updated"_s, iso8601::toZoneKeepingString(dateUpdated)}};
}

QString CaseListElementEntity::toString() const
{
    return textForm(u"CaseListElementEntity", {{u"id", id},
                                               {u"ownerId", ownerId},
                                               {u"organizationId", organizationId},
                                               {u"name", name},
                                               {u"permission", permission.toString()},
                                               {u"dateCreated", iso8601::toZoneKeepingString(dateCreated)},
                                               {u"dateUpdated", iso8601::toZoneKeepingString(dateUpdated)}});
}

// Qt compares and hashes valid date-times by their instant, so the same moment expressed in UTC
// and in local time counts as equal in both.
size_t qHash(const CaseListElementEntity &c, size_t seed)
{
    return qHashMulti(seed, c.id, c.ownerId, c.organizationId, c.name, c.permission, c.dateCreated,
                      c.dateUpdated);
}

} // namespace vesparo
