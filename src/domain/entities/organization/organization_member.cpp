/*
 * Converts one organization membership from its response into typed fields, and writes it out as a
 * map or text. The map holds the bare names of status and role, while the text form uses their
 * `toString`.
 */
#include "domain/entities/organization/organization_member.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

OrganizationMember OrganizationMember::fromResponse(const OrganizationMemberResponse &response)
{
    // The order is that of the struct's fields. Five of the seven are texts, so moving a field in
    // the struct without moving it here could go unnoticed by the compiler.
    return {response.id.value_or(QString()),       response.userId.value_or(QString()),
            response.name.value_or(QString()),     response.organizationId.value_or(QString()),
            memberStatusFromName(response.status), response.email.value_or(QString()),
            memberRoleFromName(response.role)};
}

JsonMap OrganizationMember::toMap() const
{
    return {{u"id"_s, id},
            {u"user_id"_s, userId},
            {u"name"_s, name},
            {u"organization_id"_s, organizationId},
            {u"status"_s, nameOf(status)},
            {u"email"_s, email},
            {u"role"_s, nameOf(role)}};
}

QString OrganizationMember::toString() const
{
    // Without `vesparo::` the lookup would stop at the member `toString`, which takes no argument.
    return textForm(u"OrganizationMember", {{u"id", id},
                                            {u"userId", userId},
                                            {u"name", name},
                                            {u"organizationId", organizationId},
                                            {u"status", vesparo::toString(status)},
                                            {u"email", email},
                                            {u"role", vesparo::toString(role)}});
}

} // namespace vesparo
