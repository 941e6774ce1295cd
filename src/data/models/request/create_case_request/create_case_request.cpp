/*
 * Converts a case with its two contact sheets between JSON and the record, and gives it a text
 * form. The contact parts are delegated to ContactRequest, so their keys are handled there.
 */
#include "data/models/request/create_case_request/create_case_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CreateCaseRequest CreateCaseRequest::fromMap(const QJsonObject &map)
{
    // The values fill the members by position, so their order must match the header; two swapped
    // QString entries would still compile. A missing contact is read from an empty object, and a
    // missing text becomes empty. Only organizationId stays unset when absent: an object with just
    // a "name" gives empty dates and id, and no organizationId.
    return {ContactRequest::fromMap(json::optObject(map, u"contact"_s).value_or(QJsonObject())),
            ContactRequest::fromMap(json::optObject(map, u"contact_spouse"_s).value_or(QJsonObject())),
            json::optString(map, u"date_created"_s).value_or(QString()),
            json::optString(map, u"date_updated"_s).value_or(QString()),
            json::optString(map, u"id"_s).value_or(QString()),
            json::optString(map, u"name"_s).value_or(QString()),
            json::optString(map, u"owner_id"_s).value_or(QString()),
            json::optString(map, u"organization_id"_s)};
}

JsonMap CreateCaseRequest::toMap() const
{
    // The list is fixed, so "organization_id" is an entry even when organizationId is unset.
    return {{u"contact"_s, contact},
            {u"contact_spouse"_s, contactSpouse},
            {u"date_created"_s, dateCreated},
            {u"date_updated"_s, dateUpdated},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"organization_id"_s, organizationId}};
}

QString CreateCaseRequest::toString() const
{
    // Labels are the member names, contactSpouse rather than the JSON key contact_spouse.
    return textForm(u"CreateCaseRequest", {{u"contact", textOf(contact)},
                                           {u"contactSpouse", textOf(contactSpouse)},
                                           {u"dateCreated", textOf(dateCreated)},
                                           {u"dateUpdated", textOf(dateUpdated)},
                                           {u"id", textOf(id)},
                                           {u"name", textOf(name)},
                                           {u"ownerId", textOf(ownerId)},
                                           {u"organizationId", textOf(organizationId)}});
}

} // namespace vesparo
