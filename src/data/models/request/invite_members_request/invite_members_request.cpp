/*
 * Reads, writes and prints an invitation list, changing letter case only on the way out.
 */
#include "data/models/request/invite_members_request/invite_members_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

InviteMembersRequest InviteMembersRequest::fromMap(const QJsonObject &map)
{
    return {json::optStringList(map, u"emails"_s).value_or(QList<QString>())};
}

JsonMap InviteMembersRequest::toMap() const
{
    // Works on a copy, as toMap is const: "ABC" is sent as "abc" while emails, and so toString and
    // equality, keep "ABC".
    QList<QString> lowered;
    lowered.reserve(emails.size());
    for (const auto &email : emails)
        lowered.push_back(email.toLower());
    return {{u"emails"_s, lowered}};
}

QString InviteMembersRequest::toString() const
{
    return textForm(u"InviteMembersRequest", {{u"emails", textOf(emails)}});
}

} // namespace vesparo
