/*
 * Loads cases and their sharing from seed JSON into the stores. A case is checked, given defaults
 * and stored, and then its grants, documents and reports are read with its ids. A pending grant
 * also gets an expiry and a share link. Grants are added directly through addGrant and
 * addAllCasesGrant, without the ownership checks and the merging that the sharing calls do.
 */
#include "accounts/account_store.h"
#include "cases/case_store.h"
#include "store/seed_reader.h"
#include "store/store_support.h"
#include "teams/invitation_store.h"
#include "teams/team_store.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// A seed's access object; a level left out is "none".
Access accessOf(const QJsonValue &value)
{
    const auto o = value.toObject();
    const auto level = [&](const QString &key) {
        const QString l = SeedReader::text(o, key);
        return l.isEmpty() ? u"none"_s : l;
    };
    return {level(u"document"_s), level(u"report"_s), level(u"contact"_s)};
}

void readGrant(SeedReader &seed, const QJsonObject &g, const CaseRecord &c)
{
    CaseGrant grant;
    grant.id = seed.idOr(g, u"grant"_s);
    grant.caseId = c.id;
    grant.groupId = seed.text(g, u"group_id"_s);
    grant.userId = seed.text(g, u"user_id"_s);
    grant.email = seed.text(g, u"email"_s).toLower();
    grant.access = accessOf(g[u"access"_s]);
    // Only the exact status "pending" makes an invitation; a grant with no status is active.
    grant.active = seed.text(g, u"status"_s) != u"pending";
    // The group is looked at first, then the user id, then the address; a grant with none of the
    // three is reported as a seed error.
    if (grant.isGroup()) {
        seed.requireGroup(grant.groupId, u"a grant of "_s + c.id);
    } else if (!grant.userId.isEmpty()) {
        seed.requireUser(grant.userId, u"a grant of "_s + c.id);
        // The account's address replaces any "email" in the seed. The result of findUser is used
        // without a null check, so this relies on requireUser having dealt with an unknown id.
        grant.email = seed.store().accounts().findUser(grant.userId)->email;
    } else if (grant.email.isEmpty()) {
        seed.fail(u"a grant of "_s + c.id + u": a user, an e-mail or a group is required"_s);
    }
    if (!grant.active) {
        grant.expires = seed.invitationExpiry(g);
        // The link refers to the grant by id, so it is made before the grant is moved into the
        // store below.
        seed.store().invitations().addShareLink(c.ownerId, u"case"_s, c.id, grant.id, grant.email,
                                                seed.text(g, u"token"_s));
    }
    seed.store().cases().addGrant(std::move(grant));
}

} // namespace

void readCaseSeed(SeedReader &seed, const QJsonObject &o)
{
    CaseRecord c;
    c.id = seed.idOr(o, u"case"_s);
    c.ownerId = seed.text(o, u"owner_id"_s);
    seed.requireUser(c.ownerId, u"case "_s + c.id);
    c.organizationId = seed.text(o, u"organization_id"_s);
    if (!c.organizationId.isEmpty() &&
        seed.store().teams().teamName(TeamKind::Organization, c.organizationId).isNull())
        seed.fail(u"case "_s + c.id + u": \""_s + c.organizationId + u"\" is no organization"_s);
    c.name = seed.text(o, u"name"_s);
    c.dateCreated = seed.text(o, u"date_created"_s);
    if (c.dateCreated.isEmpty())
        c.dateCreated = ServiceStore::now();
    // Without its own date, the case counts as last updated when it was created.
    c.dateUpdated =
        seed.text(o, u"date_updated"_s).isEmpty() ? c.dateCreated : seed.text(o, u"date_updated"_s);
    c.contact = o.value(u"contact"_s).toObject();
    c.contactSpouse = o.value(u"contact_spouse"_s).toObject();
    for (auto *sheet : {&c.contact, &c.contactSpouse}) {
        if (seed.text(*sheet, u"id"_s).isEmpty())
            sheet->insert(u"id"_s, ServiceStore::newId(u"contact"_s));
        // The owner is set even if the seed's sheet names another one; the id is only filled in
        // when empty.
        sheet->insert(u"owner_id"_s, c.ownerId);
    }
    // Stored as a copy, so the local record stays valid for the readers below even if the case
    // list grows.
    seed.data().cases.append(c);

    for (const auto &v : o.value(u"grants"_s).toArray())
        readGrant(seed, v.toObject(), c);
    const auto created = seed.dateOr(o, u"date_created"_s, seed.now());
    readDocumentSeed(seed, o, c.ownerId, c.id, c.id, created);
    for (const auto &v : o.value(u"reports"_s).toArray())
        readReportSeed(seed, v.toObject(), c, created);
}

void readAllCasesGrantSeed(SeedReader &seed, const QJsonObject &o)
{
    seed.requireUser(seed.text(o, u"owner_id"_s), u"an all-cases grant"_s);
    // Both ends of the grant are checked before it is added, as addAllCasesGrant itself checks
    // neither.
    seed.requireGroup(seed.text(o, u"group_id"_s), u"an all-cases grant"_s);
    seed.store().cases().addAllCasesGrant({seed.idOr(o, u"allcases"_s), seed.text(o, u"owner_id"_s),
                                           seed.text(o, u"group_id"_s), accessOf(o[u"access"_s])});
}

} // namespace vesparo::local
