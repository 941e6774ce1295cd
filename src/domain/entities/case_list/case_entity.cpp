/*
 * Converts a full case reply into a case with two contact sheets and two dates, and writes it out
 * as JSON, text or a hash. Missing parts are replaced by defaults, but a date that is present has
 * to parse, or the whole conversion fails with an exception.
 */
#include "domain/entities/case_list/case_entity.h"

#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/create_case_response/case_response.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vesparo {

// The instant is zero milliseconds, only shown in local time: in a zone five hours behind UTC it
// reads 1969-12-31 19:00, yet toMSecsSinceEpoch() still gives 0.
QDateTime epochDateTime() { return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime); }

namespace {

// Only an absent text falls back to the epoch. An empty string is present, so it goes to the
// strict parser like any other text.
QDateTime strictDate(const std::optional<QString> &text)
{
    return text ? iso8601::parseStrict(*text) : epochDateTime();
}

// An absent sheet becomes an empty ContactEntity, so a case without a spouse still has a
// contactSpouse whose id is empty.
ContactEntity sheetOf(const std::optional<ContactResponse> &sheet)
{
    return sheet ? ContactEntity::fromResponse(*sheet) : ContactEntity{};
}

} // namespace

CaseEntity CaseEntity::fromResponse(const CaseResponse &r)
{
    return {sheetOf(r.contact),
            sheetOf(r.contactSpouse),
            strictDate(r.dateCreated),
            strictDate(r.dateUpdated),
            r.id.value_or(QString()),
            r.name.value_or(QString()),
            r.ownerId.value_or(QString()),
            r.organizationId.value_or(QString())};
}

JsonMap CaseEntity::toMap() const
{
    // A date that was missing in the reply is written as 0, which can't be told from a real date
    // at the epoch.
    return {{u"contact"_s, contact},
            {u"contact_spouse"_s, contactSpouse},
            {u"date_created"_s, dateCreated.toMSecsSinceEpoch()},
            {u"date_updated"_s, dateUpdated.toMSecsSinceEpoch()},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"organization_id"_s, organizationId}};
}

QString CaseEntity::toString() const
{
    return textForm(u"CaseEntity", {{u"contact", contact.toString()},
                                    {u"contactSpouse", contactSpouse.toString()},
                                    {u"dateCreated", iso8601::toZoneKeepingString(dateCreated)},
                                    {u"dateUpdated", iso8601::toZoneKeepingString(dateUpdated)},
                                    {u"id", id},
                                    {u"name", name},
                                    {u"ownerId", ownerId},
                                    {u"organizationId", organizationId}});
}

size_t qHash(const CaseEntity &c, size_t seed)
{
    return qHashMulti(seed, c.contact, c.contactSpouse, c.dateCreated, c.dateUpdated, c.id, c.name, c.ownerId,
                      c.organizationId);
}

} // namespace vesparo
