/*
 * Stores cases and decides who may read or change them. Every access question goes through
 * permissionOf, which tries ownership, direct grants, group grants and all-cases grants in that
 * order. Lookups by case id use a position index that is rebuilt when the data's revision or the
 * list sizes change, and each hit is compared with the record before it is used. Calls that change
 * a case or its grants check the caller first and throw ServiceError before touching any data.
 */
#include "cases/case_store.h"

#include "accounts/account_store.h"
#include "conversations/conversation_store.h"
#include "documents/document_store.h"
#include "reports/report_store.h"
#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/invitation_store.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Wording for the 403 message of requireCase; the empty string after the switch only covers a
// value outside the enumeration.
QString featureName(Feature feature)
{
    switch (feature) {
    case Feature::Document:
        return u"documents"_s;
    case Feature::Report:
        return u"reports"_s;
    case Feature::Contact:
        return u"contact sheet"_s;
    }
    return {};
}

} // namespace

const QString &Access::of(Feature feature) const
{
    switch (feature) {
    case Feature::Document:
        return document;
    case Feature::Report:
        return report;
    case Feature::Contact:
        return contact;
    }
    // The method returns a reference, so a value outside the enumeration still needs a member to
    // refer to.
    return contact;
}

// The user's membership of each group, asked of the teams once per group.
class CaseStore::Memberships {
public:
    // Keeps references to both arguments, so an instance must not outlive them; it is meant to
    // live for one permission query or one list.
    Memberships(const TeamStore &teams, const QString &userId)
        : m_teams(teams)
        , m_userId(userId)
    {}

    bool of(const QString &groupId)
    {
        const auto it = m_known.constFind(groupId);
        if (it != m_known.cend())
            return *it;
        // The negative answer is kept too, so a group the user is not in is also asked about only
        // once.
        const bool member = m_teams.membership(m_userId, TeamKind::Group, groupId) != nullptr;
        m_known.insert(groupId, member);
        return member;
    }

private:
    const TeamStore &m_teams;
    const QString &m_userId;
    QHash<QString, bool> m_known;
};

// Rebuilds both position maps from scratch, or returns at once when revision and counts match the
// last build. It is const because the maps are only a cache of the data.
void CaseStore::refreshIndex(bool force) const
{
    const auto revision = service().revision();
    const auto &d = data();
    // The counts catch lists changed through a reference to the data kept from before.
    if (!force && m_indexedRevision == revision && m_indexedCases == d.cases.size() &&
        m_indexedGrants == d.caseGrants.size())
        return;
    m_casePositions.clear();
    m_casePositions.reserve(d.cases.size());
    for (qsizetype i = 0; i < d.cases.size(); ++i) {
        // The first case of a repeated id keeps its place, so ids a, b, a give a at 0 and b at 1.
        if (!m_casePositions.contains(d.cases[i].id))
            m_casePositions.insert(d.cases[i].id, i);
    }
    m_grantPositions.clear();
    // Positions are appended in list order, which lets permissionOf pick the earliest matching
    // grant.
    for (qsizetype i = 0; i < d.caseGrants.size(); ++i)
        m_grantPositions[d.caseGrants[i].caseId].append(i);
    m_indexedRevision = revision;
    m_indexedCases = d.cases.size();
    m_indexedGrants = d.caseGrants.size();
}

qsizetype CaseStore::casePosition(const QString &caseId) const
{
    refreshIndex(false);
    const auto &cases = data().cases;
    // At most two rounds: if the indexed position now lies past the end or holds another case, the
    // index is rebuilt by force and the id looked up once more. An id absent from the index ends
    // the search with -1.
    for (bool retried : {false, true}) {
        const auto it = m_casePositions.constFind(caseId);
        if (it == m_casePositions.cend())
            return -1;
        if (*it < cases.size() && cases[*it].id == caseId)
            return *it;
        // Changed through a reference kept from before the index was built.
        if (!retried)
            refreshIndex(true);
    }
    return -1;
}

QList<qsizetype> CaseStore::grantPositions(const QString &caseId) const
{
    refreshIndex(false);
    const auto &grants = data().caseGrants;
    // This is a copy of the list, so it stays valid when the index is rebuilt later. One position
    // that no longer fits the case discards the whole list in favour of a fresh one.
    auto positions = m_grantPositions.value(caseId);
    for (const auto p : std::as_const(positions)) {
        if (p >= grants.size() || grants[p].caseId != caseId) {
            refreshIndex(true);
            return m_grantPositions.value(caseId);
        }
    }
    return positions;
}

const CaseRecord *CaseStore::findCase(const QString &caseId) const
{
    const auto at = casePosition(caseId);
    return at < 0 ? nullptr : &data().cases[at];
}

CaseRecord *CaseStore::findCase(const QString &caseId)
{
    // Reuses the const lookup so that both overloads find the same record. The pointer leads into
    // the case list and must not be kept across a change to that list.
    return const_cast<CaseRecord *>(std::as_const(*this).findCase(caseId));
}

// Returns the first hold that matches, not the strongest: a user with a direct "read" grant and a
// group grant of "write" gets "read".
std::optional<CasePermission> CaseStore::permissionOf(const CaseRecord &c, const QString &userId,
                                                      Memberships &memberships) const
{
    // The owner has no stored grant, so the permission gets a made-up id such as "owner-case-7"
    // and full write access.
    if (c.ownerId == userId)
        return CasePermission{u"owner-"_s + c.id, u"owner"_s, Access::all(u"write"_s)};
    const auto &grants = data().caseGrants;
    const auto positions = grantPositions(c.id);
    for (const auto p : positions) {
        const auto &g = grants[p];
        // A pending invitation gives no access until it is active.
        if (!g.isGroup() && g.active && g.userId == userId)
            return CasePermission{g.id, u"user"_s, g.access};
    }
    // Placed after the direct grants and before the group ones: leaving a case shuts off access
    // through any group, all-cases grants included, while a direct grant to the same user still
    // counts.
    if (c.leftBy.contains(userId))
        return std::nullopt;
    for (const auto p : positions) {
        const auto &g = grants[p];
        if (g.isGroup() && memberships.of(g.groupId))
            return CasePermission{g.id, u"group"_s, g.access};
    }
    for (const auto &g : data().allCasesGrants) {
        // An all-cases grant applies through the case's owner, so it also covers cases the owner
        // creates later.
        if (g.ownerId == c.ownerId && memberships.of(g.groupId))
            return CasePermission{g.id, u"group"_s, g.access};
    }
    return std::nullopt;
}

std::optional<CasePermission> CaseStore::permission(const QString &userId, const QString &caseId) const
{
    const auto *c = findCase(caseId);
    if (!c)
        return std::nullopt;
    Memberships memberships(service().teams(), userId);
    return permissionOf(*c, userId, memberships);
}

QList<std::pair<const CaseRecord *, CasePermission>> CaseStore::caseList(const QString &userId) const
{
    QList<std::pair<const CaseRecord *, CasePermission>> out;
    // One instance serves the whole list, so 200 cases shared through the same group cost a single
    // membership lookup.
    Memberships memberships(service().teams(), userId);
    refreshIndex(false);
    const auto &cases = data().cases;
    // A repeated id answers with the first case of that id, as a lookup by id does.
    const bool repeatedIds = m_casePositions.size() != cases.size();
    for (const auto &c : cases) {
        const auto *first = repeatedIds ? findCase(c.id) : &c;
        // For a repeated id the permission comes from the first case, while the row still points
        // to the case at hand.
        if (auto p = permissionOf(*first, userId, memberships))
            out.append({&c, std::move(*p)});
    }
    return out;
}

const CaseRecord &CaseStore::requireCase(const QString &userId, const QString &caseId, Feature feature,
                                         const QString &level) const
{
    const auto *c = findCase(caseId);
    const auto p = permission(userId, caseId);
    // Someone without any hold gets the same 404 as for an unknown id; 403 is kept for users who
    // can see the case but lack the level for this feature.
    if (!c || !p)
        throw ServiceError(404, u"Case not found"_s);
    if (!allows(p->access.of(feature), level))
        throw ServiceError(403, u"No "_s + level + u" access to the case's "_s + featureName(feature));
    return *c;
}

const CaseRecord &CaseStore::ownedCase(const QString &userId, const QString &caseId) const
{
    const auto *c = findCase(caseId);
    // Ownership is compared only after this check, so a sharee gets 403 and an outsider 404.
    if (!c || !permission(userId, caseId))
        throw ServiceError(404, u"Case not found"_s);
    if (c->ownerId != userId)
        throw ServiceError(403, u"Only the case owner may do this"_s);
    return *c;
}

const CaseRecord &CaseStore::saveCase(const QString &userId, CaseRecord record)
{
    // An id that is given must exist and be writable: an unknown one gives 404 and does not create
    // a case under that id.
    const auto *stored =
        record.id.isEmpty() ? nullptr : &requireCase(userId, record.id, Feature::Contact, u"write"_s);
    // A case moves into an organization only by a member; a sharee saves it with the organization it has.
    const bool movesOrganization = !stored || stored->organizationId != record.organizationId;
    // Example: a sharee outside organization A may save a case that stays in A, but gets 403 when
    // moving it to B without being a member there. Taking a case out of its organization needs no
    // membership.
    if (movesOrganization && !record.organizationId.isEmpty() &&
        !service().teams().membership(userId, TeamKind::Organization, record.organizationId))
        throw ServiceError(403, u"Not a member of this organization"_s);
    const QString stamp = ServiceStore::now();
    for (auto *contact : {&record.contact, &record.contactSpouse}) {
        if (contact->value(u"id"_s).toString().isEmpty())
            contact->insert(u"id"_s, ServiceStore::newId(u"contact"_s));
        // Only an empty owner is filled in, with the saving user; a sheet that already names one
        // keeps it.
        if (contact->value(u"owner_id"_s).toString().isEmpty())
            contact->insert(u"owner_id"_s, userId);
    }
    if (record.dateUpdated.isEmpty())
        record.dateUpdated = stamp;
    if (!stored) {
        record.id = ServiceStore::newId(u"case"_s);
        record.ownerId = userId;
        if (record.dateCreated.isEmpty())
            record.dateCreated = stamp;
        data().cases.append(std::move(record));
        return data().cases.last();
    }
    auto &target = *findCase(record.id);
    // The record replaces the stored one as a whole, so what the caller does not supply is carried
    // over first. Without leftBy, users who had left the case would regain it through their group.
    record.ownerId = target.ownerId;
    record.leftBy = target.leftBy;
    if (record.dateCreated.isEmpty())
        record.dateCreated = target.dateCreated;
    target = std::move(record);
    return target;
}

void CaseStore::deleteCase(const QString &userId, const QString &caseId)
{
    ownedCase(userId, caseId);
    // The share links are found by grant id, so they have to go before the grants are removed.
    for (const auto &g : std::as_const(data().caseGrants)) {
        if (g.caseId == caseId)
            service().invitations().dropLinks(g.id);
    }
    data().caseGrants.removeIf([&](const auto &g) { return g.caseId == caseId; });
    // Documents, reports and conversations are dropped while the case is still stored; the case
    // itself goes last.
    service().documents().dropCase(caseId);
    service().reports().dropCase(caseId);
    service().conversations().dropCase(caseId);
    data().cases.removeIf([&](const auto &c) { return c.id == caseId; });
}

QList<const CaseGrant *> CaseStore::grants(const QString &userId, const QString &caseId) const
{
    // Any hold on the case is enough to list its grants, not only ownership. The pointers lead
    // into the grant list and hold until it changes.
    if (!permission(userId, caseId))
        throw ServiceError(404, u"Case not found"_s);
    QList<const CaseGrant *> out;
    for (const auto &g : data().caseGrants) {
        if (g.caseId == caseId)
            out.append(&g);
    }
    return out;
}

void CaseStore::shareCaseWithGroup(const QString &userId, const QString &caseId, const QString &groupId,
                                   const Access &access)
{
    ownedCase(userId, caseId);
    if (!service().teams().hasGroup(groupId))
        throw ServiceError(404, u"Group not found"_s);
    for (auto &g : data().caseGrants) {
        // A group has one grant per case made this way: sharing again changes the access and keeps
        // the grant's id.
        if (g.caseId == caseId && g.groupId == groupId) {
            g.access = access;
            return;
        }
    }
    // A group grant is active at once and has no expiry, unlike a user's, which starts as an
    // invitation.
    addGrant({ServiceStore::newId(u"grant"_s), caseId, groupId, {}, {}, access, true, {}});
}

void CaseStore::shareCaseWithUser(const QString &userId, const QString &caseId, const QString &email,
                                  const Access &access)
{
    ownedCase(userId, caseId);
    const QString address = normalEmail(email);
    if (address.isEmpty())
        throw ServiceError(400, u"An e-mail address is required"_s);
    const auto *invitee = service().accounts().findUserByEmail(address);
    if (invitee && invitee->id == userId)
        throw ServiceError(400, u"The case is already yours"_s);
    for (auto &g : data().caseGrants) {
        // Both addresses are normalized before they are compared. A match only gets the new
        // access; its pending state, expiry and link stay as they are.
        if (g.caseId == caseId && !g.isGroup() && normalEmail(g.email) == address) {
            g.access = access;
            return;
        }
    }
    // The grant starts inactive even if the address belongs to an account, whose id is then
    // already recorded. It expires kInvitationLifetimeSecs from now.
    CaseGrant grant{ServiceStore::newId(u"grant"_s),
                    caseId,
                    {},
                    invitee ? invitee->id : QString(),
                    address,
                    access,
                    false,
                    QDateTime::currentDateTimeUtc().addSecs(kInvitationLifetimeSecs)};
    // The link needs the grant's id, so it is added before the grant is moved away.
    service().invitations().addShareLink(userId, u"case"_s, caseId, grant.id, address);
    addGrant(std::move(grant));
}

void CaseStore::updateGrant(const QString &userId, const QString &caseId, const QString &grantId,
                            const Access &access)
{
    ownedCase(userId, caseId);
    auto *g = findById(data().caseGrants, grantId);
    // The grant must belong to the case whose ownership was checked; otherwise owning one case
    // would open the grants of others.
    if (!g || g->caseId != caseId)
        throw ServiceError(404, u"Permission not found"_s);
    g->access = access;
}

// Covers withdrawing and leaving. The owner may remove any grant of the case, a user only the one
// held, and a hold through a group is ended for that user alone.
void CaseStore::removeGrant(const QString &userId, const QString &caseId, const QString &grantId)
{
    auto *c = findCase(caseId);
    const auto held = permission(userId, caseId);
    if (!c || !held)
        throw ServiceError(404, u"Case not found"_s);
    // The owner's permission has a made-up id with no grant behind it, so it is refused here
    // before the grant lookup.
    if (held->id == grantId && held->type == u"owner")
        throw ServiceError(400, u"The owner cannot leave the case"_s);
    if (held->id == grantId && held->type == u"group") {
        // Leaving a case held through a group leaves the group's grant to its other members.
        c->leftBy.insert(userId);
        return;
    }
    const auto *g = findById(data().caseGrants, grantId);
    if (!g || g->caseId != caseId)
        throw ServiceError(404, u"Permission not found"_s);
    if (c->ownerId != userId && !(held->id == grantId))
        throw ServiceError(403, u"Only the case owner may do this"_s);
    // Any share links of the grant go first, so none is left pointing to a removed grant.
    service().invitations().dropLinks(grantId);
    data().caseGrants.removeIf([&](const auto &r) { return r.id == grantId; });
}

CaseGrant &CaseStore::addGrant(CaseGrant grant)
{
    if (grant.id.isEmpty())
        grant.id = ServiceStore::newId(u"grant"_s);
    data().caseGrants.append(std::move(grant));
    // The reference is valid only until the grant list changes. The append changes the list's
    // size, so the next lookup rebuilds the index.
    return data().caseGrants.last();
}

QList<const AllCasesGrant *> CaseStore::allCasesGrants(const QString &userId) const
{
    QList<const AllCasesGrant *> out;
    for (const auto &g : data().allCasesGrants) {
        if (g.ownerId == userId)
            out.append(&g);
    }
    return out;
}

void CaseStore::shareAllCases(const QString &userId, const QString &groupId, const Access &access)
{
    if (!service().teams().hasGroup(groupId))
        throw ServiceError(404, u"Group not found"_s);
    for (auto &g : data().allCasesGrants) {
        // One grant per owner and group: sharing again only replaces the access.
        if (g.ownerId == userId && g.groupId == groupId) {
            g.access = access;
            return;
        }
    }
    // The empty id is filled in by addAllCasesGrant.
    addAllCasesGrant({{}, userId, groupId, access});
}

void CaseStore::updateAllCasesGrant(const QString &userId, const QString &grantId, const Access &access)
{
    auto *g = findById(data().allCasesGrants, grantId);
    // Another owner's grant answers like an unknown one, with 404.
    if (!g || g->ownerId != userId)
        throw ServiceError(404, u"Permission not found"_s);
    g->access = access;
}

void CaseStore::removeAllCasesGrant(const QString &userId, const QString &grantId)
{
    const auto *g = findById(data().allCasesGrants, grantId);
    if (!g || g->ownerId != userId)
        throw ServiceError(404, u"Permission not found"_s);
    data().allCasesGrants.removeIf([&](const auto &r) { return r.id == grantId; });
}

AllCasesGrant &CaseStore::addAllCasesGrant(AllCasesGrant grant)
{
    if (grant.id.isEmpty())
        grant.id = ServiceStore::newId(u"allcases"_s);
    data().allCasesGrants.append(std::move(grant));
    return data().allCasesGrants.last();
}

void CaseStore::dropGroupGrants(const QString &groupId)
{
    // The group id must not be empty: grants to users carry an empty groupId and would match as
    // well.
    data().caseGrants.removeIf([&](const auto &g) { return g.groupId == groupId; });
    data().allCasesGrants.removeIf([&](const auto &g) { return g.groupId == groupId; });
}

} // namespace vesparo::local
