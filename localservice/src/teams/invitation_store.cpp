/*
 * Keeps the links of pending memberships and case grants and carries an invitation from sending to
 * answer. The link's inviteId names a record in either the member list or the grant list, so
 * lookups try both. An invitation first gets a user, by token or by e-mail address, and respond()
 * then activates or deletes the record and drops its links.
 */
#include "teams/invitation_store.h"

#include "cases/case_store.h"
#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/team_store.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

// The address is stored as given, so callers pass it in normal form for shareLinkFor to find it.
// The invited record need not be in its list yet.
void InvitationStore::addShareLink(const QString &inviterId, const QString &entityType,
                                   const QString &entityId, const QString &inviteId, const QString &email,
                                   const QString &token)
{
    ShareLink link{
        token.isEmpty() ? ServiceStore::newToken() : token, inviterId, entityType, entityId, inviteId, email};
    // Printing has to come before the append, which moves the link's strings away.
    service().print(u"Invitation for "_s + email + u" ("_s + entityType + u' ' + entityId +
                    u"): /bind_email?token="_s + link.token);
    data().shareLinks.append(std::move(link));
}

// The pointer leads into the list of links and holds only until that list changes.
const ShareLink *InvitationStore::shareLink(const QString &token) const
{
    for (const auto &l : data().shareLinks) {
        if (l.token == token)
            return &l;
    }
    return nullptr;
}

const ShareLink *InvitationStore::shareLinkFor(const QString &email) const
{
    const auto &links = data().shareLinks;
    // Links are appended, so walking backwards meets the newest one first.
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        if (it->email == normalEmail(email))
            return &*it;
    }
    return nullptr;
}

// Gives a null string when the case or team no longer exists. Any type other than "case" and the
// organization's word is looked up as a group.
QString InvitationStore::entityName(const ShareLink &link) const
{
    if (link.entityType == u"case") {
        const auto *c = service().cases().findCase(link.entityId);
        return c ? c->name : QString();
    }
    return service().teams().teamName(
        link.entityType == linkEntityType(TeamKind::Organization) ? TeamKind::Organization : TeamKind::Group,
        link.entityId);
}

// Needed whenever an invitation is answered or its record removed, or the token would go on
// resolving.
void InvitationStore::dropLinks(const QString &inviteId)
{
    data().shareLinks.removeIf([&](const auto &l) { return l.inviteId == inviteId; });
}

void InvitationStore::dropLinksTo(const QString &entityType, const QString &entityId)
{
    data().shareLinks.removeIf(
        [&](const auto &l) { return l.entityType == entityType && l.entityId == entityId; });
}

// Sets the user of the invited record and nothing else: the record stays pending and the link
// stays in place until respond() is called.
bool InvitationStore::acquire(const QString &userId, const QString &token)
{
    const auto *link = shareLink(token);
    if (!link)
        return false;
    QString *holder = nullptr;
    if (auto *member = findById(data().members, link->inviteId))
        holder = &member->userId;
    else if (auto *grant = findById(data().caseGrants, link->inviteId))
        holder = &grant->userId;
    // An invitation without a user goes to the caller, and one already held by the caller succeeds
    // again, so a repeated request does no harm. One held by another user is refused.
    if (!holder || (!holder->isEmpty() && *holder != userId))
        return false;
    *holder = userId;
    return true;
}

void InvitationStore::bindInvitationsByEmail(const UserRecord &user)
{
    const QString email = normalEmail(user.email);
    // Without this, an account with no address would take over the unclaimed invitations that have
    // no address either.
    if (email.isEmpty())
        return;
    for (auto &m : data().members) {
        if (m.userId.isEmpty() && normalEmail(m.email) == email)
            m.userId = user.id;
    }
    // A grant to a group is left alone, as it belongs to no single user.
    for (auto &g : data().caseGrants) {
        if (!g.isGroup() && g.userId.isEmpty() && normalEmail(g.email) == email)
            g.userId = user.id;
    }
}

QJsonObject InvitationStore::invitations(const QString &userId) const
{
    const auto row = [](const QString &id, const QString &entityId, const QString &name,
                        const QDateTime &expires) {
        return QJsonObject{{u"invitation_id"_s, id},
                           {u"id"_s, entityId},
                           {u"name"_s, name},
                           {u"date_expired"_s, expires.toString(Qt::ISODateWithMs)}};
    };
    const auto &teams = service().teams();
    QJsonArray groups, organizations, cases;
    for (const auto &m : data().members) {
        // The conditional yields a reference to one of the two arrays, so the row is appended to
        // the array itself and not to a copy.
        if (m.userId == userId && m.status == u"pending")
            (m.kind == TeamKind::Group ? groups : organizations)
                .append(row(m.id, m.teamId, teams.teamName(m.kind, m.teamId), m.expires));
    }
    for (const auto &g : data().caseGrants) {
        if (g.userId == userId && !g.active) {
            const auto *c = service().cases().findCase(g.caseId);
            cases.append(row(g.id, g.caseId, c ? c->name : QString(), g.expires));
        }
    }
    return {{u"groups"_s, groups}, {u"organizations"_s, organizations}, {u"cases"_s, cases}};
}

void InvitationStore::respond(const QString &userId, const QString &invitationId, bool accept)
{
    // An invitation of another user, or one already answered, falls through to the 404 at the end,
    // just like an unknown id.
    if (auto *m = findById(data().members, invitationId);
        m && m->userId == userId && m->status == u"pending") {
        if (accept)
            m->status = u"active"_s;
        else
            data().members.removeIf([&](const auto &r) { return r.id == invitationId; });
        // Uses the id that was passed in, because after a refusal the record behind m has been
        // removed.
        dropLinks(invitationId);
        return;
    }
    if (auto *g = findById(data().caseGrants, invitationId); g && g->userId == userId && !g->active) {
        if (accept) {
            g->active = true;
            // Accepting takes the user off the case's list of those who left it, if the case still
            // exists.
            if (auto *c = service().cases().findCase(g->caseId))
                c->leftBy.remove(userId);
        } else {
            data().caseGrants.removeIf([&](const auto &r) { return r.id == invitationId; });
        }
        dropLinks(invitationId);
        return;
    }
    throw ServiceError(404, u"Invitation not found"_s);
}

} // namespace vesparo::local
