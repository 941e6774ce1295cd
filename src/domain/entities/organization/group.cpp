/*
 * Converts a group response into a record and writes it out as a map or text.
 */
#include "domain/entities/organization/group.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

Group Group::fromResponse(const GroupResponse &response)
{
    // A missing role, or one in another letter case such as "Owner", compares unequal and gives
    // false.
    return {response.id.value_or(QString()), response.name.value_or(QString()),
            response.userRole == u"owner"_s};
}

JsonMap Group::toMap() const { return {{u"id"_s, id}, {u"name"_s, name}, {u"is_owner"_s, isOwner}}; }

QString Group::toString() const
{
    return textForm(u"Group", {{u"id", id}, {u"name", name}, {u"isOwner", textOf(isOwner)}});
}

} // namespace vesparo
