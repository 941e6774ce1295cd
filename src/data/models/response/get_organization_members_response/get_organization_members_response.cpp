/*
 * Converts the members of an organization between JSON and the record, leaving each element to
 * OrganizationMemberResponse.
 */
#include "data/models/response/get_organization_members_response/get_organization_members_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetOrganizationMembersResponse GetOrganizationMembersResponse::fromMap(const QJsonObject &map)
{
    // The outer braces build the record around its one field; an empty optional is passed on as it
    // is.
    return {
        json::optList<OrganizationMemberResponse>(map, u"members"_s, &OrganizationMemberResponse::fromMap)};
}

JsonMap GetOrganizationMembersResponse::toMap() const { return {{u"members"_s, members}}; }

QString GetOrganizationMembersResponse::toString() const
{
    return textForm(u"GetOrganizationMembersResponse", {{u"members", textOf(members)}});
}

} // namespace vesparo
