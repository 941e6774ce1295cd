/*
 * Exposes the linked entity's name and id as an organization's, provided the entity is one.
 */
#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"

using namespace Qt::StringLiterals;

namespace vesparo {

std::optional<QString> GetShareLinkInfoByTokenResponse::getOrganizationName() const
{
    // An unset entityType compares unequal to "org" and gives nullopt, as does "Org".
    return entityType == u"org"_s ? entityName : std::nullopt;
}

std::optional<QString> GetShareLinkInfoByTokenResponse::getOrganizationId() const
{
    return entityType == u"org"_s ? entityId : std::nullopt;
}

} // namespace vesparo
