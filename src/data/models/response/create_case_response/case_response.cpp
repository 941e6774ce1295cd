/*
 * Converts a received case, with its two nested contacts, to and from JSON and to text. The
 * contacts are parsed by ContactResponse, and the remaining fields are taken over as optional
 * texts.
 */
#include "data/models/response/create_case_response/case_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CaseResponse CaseResponse::fromMap(const QJsonObject &map)
{
    // The two contacts share one type and the six texts after them another, so their order here
    // has to follow the header: a swap of `contact` and `contact_spouse` would compile and
    // exchange the two people.
    return {json::optRecord<ContactResponse>(map, u"contact"_s, &ContactResponse::fromMap),
            json::optRecord<ContactResponse>(map, u"contact_spouse"_s, &ContactResponse::fromMap),
            json::optString(map, u"date_created"_s),
            json::optString(map, u"date_updated"_s),
            json::optString(map, u"id"_s),
            json::optString(map, u"name"_s),
            json::optString(map, u"owner_id"_s),
            json::optString(map, u"organization_id"_s)};
}

JsonMap CaseResponse::toMap() const
{
    return {{u"contact"_s, contact},
            {u"contact_spouse"_s, contactSpouse},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"organization_id"_s, organizationId}};
}

QString CaseResponse::toString() const
{
    // No masking is applied at this level, so hiding the private fields of both contacts rests on
    // the text form of ContactResponse.
    return textForm(u"CaseResponse", {{u"contact", textOf(contact)},
                                      {u"contactSpouse", textOf(contactSpouse)},
                                      {u"dateCreated", textOf(dateCreated)},
                                      {u"dateUpdated", textOf(dateUpdated)},
                                      {u"id", textOf(id)},
                                      {u"name", textOf(name)},
                                      {u"ownerId", textOf(ownerId)},
                                      {u"organizationId", textOf(organizationId)}});
}

} // namespace vesparo
