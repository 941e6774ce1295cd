/*
 * Converts a group's grant from its response, with the access levels nested as an entity of their
 * own, and writes it out as a map or text.
 */
#include "domain/entities/permission/group_permission_entity.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GroupPermissionEntity GroupPermissionEntity::fromResponse(const GroupPermissionResponse &response)
{
    // A response without access gives three `none` levels rather than failing the conversion.
    return {response.id.value_or(QString()),
            response.access ? AccessEntity::fromResponse(*response.access) : AccessEntity{},
            response.groupId.value_or(QString()), response.name.value_or(QString())};
}

JsonMap GroupPermissionEntity::toMap() const
{
    return {{u"id"_s, id}, {u"access"_s, access}, {u"group_id"_s, groupId}, {u"name"_s, name}};
}

QString GroupPermissionEntity::toString() const
{
    return textForm(u"GroupPermissionEntity",
                    {{u"id", id}, {u"access", access.toString()}, {u"groupId", groupId}, {u"name", name}});
}

} // namespace vesparo
