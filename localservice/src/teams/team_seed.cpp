/*
 * Reads one organization or group from the seed, together with its members. Members are handled in
 * list order, and a pending one also gets an invitation link, so an owner must stand before the
 * pending members for their links to name an inviter.
 */
#include "accounts/account_store.h"
#include "store/seed_reader.h"
#include "store/store_support.h"
#include "teams/invitation_store.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readTeamSeed(SeedReader &seed, const QJsonObject &o, TeamKind kind)
{
    const QString id = seed.idOr(o, kind == TeamKind::Organization ? u"org"_s : u"group"_s);
    if (kind == TeamKind::Organization) {
        seed.data().organizations.append({id, seed.text(o, u"name"_s)});
    } else {
        seed.data().groups.append({id, seed.text(o, u"name"_s)});
    }
    QString ownerId;
    for (const auto &v : o.value(u"members"_s).toArray()) {
        const auto m = v.toObject();
        MemberRecord member;
        member.id = seed.idOr(m, u"member"_s);
        member.kind = kind;
        member.teamId = id;
        member.userId = seed.text(m, u"user_id"_s);
        member.email = seed.text(m, u"email"_s).toLower();
        if (!member.userId.isEmpty()) {
            // The check comes first because the next line uses the found account directly. The
            // account's address replaces the one in the seed.
            seed.requireUser(member.userId, u"a member of "_s + id);
            member.email = seed.store().accounts().findUser(member.userId)->email;
        }
        // Anything but "owner" counts as a member, and anything but "pending" as active, so both
        // fields may be left out.
        member.role = seed.text(m, u"role"_s) == u"owner" ? u"owner"_s : u"member"_s;
        member.status = seed.text(m, u"status"_s) == u"pending" ? u"pending"_s : u"active"_s;
        if (member.role == u"owner" && ownerId.isEmpty())
            ownerId = member.userId;
        if (member.status == u"pending") {
            member.expires = seed.invitationExpiry(m);
            // The link takes the member's id and address before the record is moved into the list
            // below.
            seed.store().invitations().addShareLink(ownerId, linkEntityType(kind), id, member.id,
                                                    member.email, seed.text(m, u"token"_s));
        }
        seed.store().teams().addMember(std::move(member));
    }
}

} // namespace vesparo::local
