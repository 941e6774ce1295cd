#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetShareLinkInfoByTokenResponse GetShareLinkInfoByTokenResponse::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"id"_s),          json::optString(map, u"owner_id"_s),
            json::optString(map, u"entity_type"_s), json::optString(map, u"entity_id"_s),
            json::optString(map, u"entity_name"_s), json::optString(map, u"email"_s)};
}

JsonMap GetShareLinkInfoByTokenResponse::toMap() const
{
    return {{u"id"_s, id},
            {u"owner_id"_s, ownerId},
            {u"entity_type"_s, entityType},
            {u"entity_id"_s, entityId},
            {u"entity_name"_s, entityName},
            {u"email"_s, email}};
}

QString GetShareLinkInfoByTokenResponse::toString() const
{
    return textForm(u"GetShareLinkInfoByTokenResponse", {{u"id", textOf(id)},
                                                         {u"ownerId", textOf(ownerId)},
                                                         {u"entityType", textOf(entityType)},
                                                         {u"entityId", textOf(entityId)},
                                                         {u"entityName", textOf(entityName)},
                                                         {u"email", textOf(email)}});
}

std::optional<QString> GetShareLinkInfoByTokenResponse::getOrganizationName() const
{
    return entityType == u"org"_s ? entityName : std::nullopt;
}

std::optional<QString> GetShareLinkInfoByTokenResponse::getOrganizationId() const
{
    return entityType == u"org"_s ? entityId : std::nullopt;
}

} // namespace vesparo
