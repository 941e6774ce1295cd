/*
 * Converts an organization response into a record and writes it out as a map or text.
 */
#include "domain/entities/organization/organization.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

Organization Organization::fromResponse(const OrganizationResponse &response)
{
    // The role is an optional compared with a text: an absent one is unequal, so it never counts
    // as owner.
    return {response.id.value_or(QString()), response.name.value_or(QString()),
            response.userRole == u"owner"_s};
}

JsonMap Organization::toMap() const { return {{u"id"_s, id}, {u"name"_s, name}, {u"is_owner"_s, isOwner}}; }

QString Organization::toString() const
{
    return textForm(u"Organization", {{u"id", id}, {u"name", name}, {u"isOwner", textOf(isOwner)}});
}

} // namespace vesparo
