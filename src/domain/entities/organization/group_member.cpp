/*
 * Converts one group membership from its response into typed fields, and writes it out as a map or
 * text. Missing texts become empty; status and role go to their name lookups as optionals, so
 * those decide what an absent one means.
 */
#include "domain/entities/organization/group_member.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GroupMember GroupMember::fromResponse(const GroupMemberResponse &response)
{
    // Values fill the fields in declaration order; two texts swapped here would still compile.
    return {response.id.value_or(QString()),       response.userId.value_or(QString()),
            response.name.value_or(QString()),     response.groupId.value_or(QString()),
            memberStatusFromName(response.status), response.email.value_or(QString()),
            memberRoleFromName(response.role)};
}

JsonMap GroupMember::toMap() const
{
    return {{u"id"_s, id},
            {u"user_id"_s, userId},
            {u"name"_s, name},
            {u"group_id"_s, groupId},
            {u"status"_s, nameOf(status)},
            {u"email"_s, email},
            {u"role"_s, nameOf(role)}};
}

QString GroupMember::toString() const
{
    // `vesparo::` reaches the enums' free functions, which the member `toString` hides.
    return textForm(u"GroupMember", {{u"id", id},
                                     {u"userId", userId},
                                     {u"name", name},
                                     {u"groupId", groupId},
                                     {u"status", vesparo::toString(status)},
                                     {u"email", email},
                                     {u"role", vesparo::toString(role)}});
}

} // namespace vesparo
