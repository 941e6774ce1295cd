/*
 * Converts the answer that wraps a list of organizations, passing `OrganizationResponse::fromMap`
 * as the reader for the elements.
 */
#include "data/models/response/get_user_organizations_response/get_user_organizations_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetUserOrganizationsResponse GetUserOrganizationsResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<OrganizationResponse>(map, u"organizations"_s, &OrganizationResponse::fromMap)};
}

// The optional list is handed over whole, so this method makes no choice of its own between an
// absent and an empty list.
JsonMap GetUserOrganizationsResponse::toMap() const { return {{u"organizations"_s, organizations}}; }

QString GetUserOrganizationsResponse::toString() const
{
    return textForm(u"GetUserOrganizationsResponse", {{u"organizations", textOf(organizations)}});
}

} // namespace vesparo
