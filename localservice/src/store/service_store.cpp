#include "store/service_store.h"

#include <QDebug>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

constexpr qint64 kInvitationLifetimeSecs = 7 * 24 * 3600;

template <typename List> auto findById(List &list, const QString &id) -> decltype(&list.first())
{
    for (auto &item : list) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

bool allows(const QString &held, const QString &wanted)
{
    if (wanted == u"write")
        return held == u"write";
    return held == u"read" || held == u"write";
}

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

QString normalEmail(const QString &email) { return email.trimmed().toLower(); }

QString entityType(TeamKind kind) { return kind == TeamKind::Organization ? u"org"_s : u"group"_s; }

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
    return contact;
}

ServiceStore::ServiceStore() = default;

void ServiceStore::clear() { m_data = ServiceData{}; }

void ServiceStore::print(const QString &line) const
{
    if (m_console)
        m_console(line);
    else
        qInfo().noquote() << line;
}

QString ServiceStore::newId(const QString &prefix)
{
    return prefix + u'-' + QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 16);
}

QString ServiceStore::newToken()
{
    QString token;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return token;
}

QString ServiceStore::now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// --- Identity ---------------------------------------------------------------------------------------

QString ServiceStore::signIn(const QString &phone)
{
    for (const auto &u : std::as_const(m_data.users)) {
        if (u.phone == phone)
            return u.id;
    }
    UserRecord user;
    user.id = newId(u"user"_s);
    user.phone = phone;
    user.mobileNumber = phone;
    return addUser(std::move(user)).id;
}

const UserRecord &ServiceStore::ensureUser(const QString &userId, const QString &phone)
{
    if (auto *known = findById(m_data.users, userId)) {
        if (known->phone.isEmpty() && !phone.isEmpty())
            known->phone = known->mobileNumber = phone;
        return *known;
    }
    UserRecord user;
    user.id = userId;
    user.phone = user.mobileNumber = phone;
    return addUser(std::move(user));
}

QHash<QString, QString> ServiceStore::testPhoneNumbers() const
{
    QHash<QString, QString> numbers;
    for (const auto &u : m_data.users) {
        if (!u.smsCode.isEmpty())
            numbers.insert(u.phone, u.smsCode);
    }
    return numbers;
}

bool ServiceStore::isRegistered(const QString &phone) const
{
    return std::any_of(m_data.users.cbegin(), m_data.users.cend(),
                       [&](const auto &u) { return u.phone == phone; });
}

std::optional<QString> ServiceStore::fixedSmsCode(const QString &phone) const
{
    for (const auto &u : m_data.users) {
        if (u.phone == phone && !u.smsCode.isEmpty())
            return u.smsCode;
    }
    return std::nullopt;
}

std::optional<QString> ServiceStore::phoneOf(const QString &userId) const
{
    if (const auto *u = findUser(userId))
        return u->phone;
    return std::nullopt;
}

UserRecord &ServiceStore::user(const QString &userId)
{
    if (auto *u = findById(m_data.users, userId))
        return *u;
    throw ServiceError(404, u"User not found"_s);
}

const UserRecord *ServiceStore::findUser(const QString &userId) const
{
    return findById(m_data.users, userId);
}

const UserRecord *ServiceStore::findUserByEmail(const QString &email) const
{
    const QString wanted = normalEmail(email);
    if (wanted.isEmpty())
        return nullptr;
    for (const auto &u : m_data.users) {
        if (normalEmail(u.email) == wanted)
            return &u;
    }
    return nullptr;
}

UserRecord &ServiceStore::addUser(UserRecord user)
{
    if (user.settingsId.isEmpty())
        user.settingsId = newId(u"setting"_s);
    if (!user.created.isValid())
        user.created = QDateTime::currentDateTimeUtc();
    if (!user.updated.isValid())
        user.updated = user.created;
    if (user.status.isEmpty())
        user.status = u"active"_s;
    if (user.plan.isEmpty())
        user.plan = u"free"_s;
    if (user.modules.isEmpty()) {
        for (const auto &name : {u"cases"_s, u"documents"_s, u"research"_s, u"groups"_s, u"organizations"_s,
                                 u"subscription"_s, u"referral"_s})
            user.modules.insert(name, true);
    }
    m_data.users.append(std::move(user));
    return m_data.users.last();
}

// --- Account ----------------------------------------------------------------------------------------

const UserRecord &ServiceStore::updateSettings(const QString &userId, const QJsonObject &fields)
{
    auto &account = user(userId);
    const auto apply = [&](const QString &key, QString &field, bool lower) {
        if (fields.value(key).isString())
            field =
                lower ? normalEmail(fields.value(key).toString()) : fields.value(key).toString().trimmed();
    };
    apply(u"name"_s, account.name, false);
    apply(u"mobile_number"_s, account.mobileNumber, false);
    apply(u"email"_s, account.email, true);
    account.updated = QDateTime::currentDateTimeUtc();
    bindInvitationsByEmail(account);
    return account;
}

SignupProfileRecord &ServiceStore::signupProfile(const QString &profileId)
{
    if (auto *p = findById(m_data.signupProfiles, profileId))
        return *p;
    throw ServiceError(404, u"Sign-up profile not found"_s);
}

SignupProfileRecord &ServiceStore::saveSignupProfile(const QString &profileId, const QJsonObject &fields)
{
    SignupProfileRecord *profile = nullptr;
    if (profileId.isEmpty()) {
        m_data.signupProfiles.append({newId(u"profile"_s), {}});
        profile = &m_data.signupProfiles.last();
    } else {
        profile = &signupProfile(profileId);
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() != u"id")
            profile->fields.insert(it.key(), it.value());
    }
    profile->fields.insert(u"id"_s, profile->id);
    return *profile;
}

QJsonObject ServiceStore::importSignupProfile(const QString &userId, const QString &profileId)
{
    auto &profile = signupProfile(profileId);
    auto &account = user(userId);
    profile.fields.insert(u"user_id"_s, userId);
    account.profileId = profileId;
    const auto text = [&](const char16_t *key) { return profile.fields.value(QStringView(key)).toString(); };
    if (!text(u"user_name").isEmpty())
        account.name = text(u"user_name");
    if (account.email.isEmpty())
        account.email = normalEmail(text(u"email"));
    account.referrer = text(u"referrer");
    account.websiteVisitorId = text(u"website_visitor_id");
    account.websiteVisitorIp = text(u"website_visitor_ip");
    if (account.phone.isEmpty())
        account.phone = account.mobileNumber = text(u"mobile");
    account.updated = QDateTime::currentDateTimeUtc();
    const UserRecord snapshot = account;
    bindInvitationsByEmail(snapshot);

    QJsonValue organizationId, organizationName;
    const QString firm = text(u"firm_name");
    if (!firm.isEmpty() && activeMemberships(userId, TeamKind::Organization).isEmpty()) {
        organizationId = upsertTeam(userId, TeamKind::Organization, {}, firm);
        organizationName = firm;
    }
    return {{u"status"_s, u"success"_s},
            {u"user_id"_s, userId},
            {u"profile_id"_s, profileId},
            {u"organization_id"_s, organizationId},
            {u"organization_name"_s, organizationName},
            {u"case_id"_s, QJsonValue()},
            {u"case_name"_s, QJsonValue()},
            {u"folder_id"_s, QJsonValue()},
            {u"folder_name"_s, QJsonValue()}};
}

QString ServiceStore::sendEmailCode(const QString &scope, const QString &email)
{
    const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    m_data.emailCodes.insert(scope, {normalEmail(email), code});
    print(u"E-mail verification code for "_s + normalEmail(email) + u": "_s + code);
    return code;
}

bool ServiceStore::confirmEmailCode(const QString &scope, const QString &email, const QString &code)
{
    const auto it = m_data.emailCodes.constFind(scope);
    if (it == m_data.emailCodes.cend() || it->first != normalEmail(email) || it->second != code.trimmed())
        return false;
    m_data.emailCodes.erase(it);
    return true;
}

std::optional<QString> ServiceStore::emailCode(const QString &email) const
{
    for (const auto &[address, code] : m_data.emailCodes) {
        if (address == normalEmail(email))
            return code;
    }
    return std::nullopt;
}

// --- Organizations and groups -----------------------------------------------------------------------

QString ServiceStore::teamName(TeamKind kind, const QString &teamId) const
{
    if (kind == TeamKind::Organization) {
        const auto *org = findById(m_data.organizations, teamId);
        return org ? org->name : QString();
    }
    const auto *group = findById(m_data.groups, teamId);
    return group ? group->name : QString();
}

QList<const MemberRecord *> ServiceStore::activeMemberships(const QString &userId, TeamKind kind) const
{
    QList<const MemberRecord *> out;
    for (const auto &m : m_data.members) {
        if (m.kind == kind && m.userId == userId && m.status == u"active")
            out.append(&m);
    }
    return out;
}

const MemberRecord *ServiceStore::membership(const QString &userId, TeamKind kind,
                                             const QString &teamId) const
{
    for (const auto &m : m_data.members) {
        if (m.kind == kind && m.teamId == teamId && m.userId == userId && m.status == u"active")
            return &m;
    }
    return nullptr;
}

MemberRecord &ServiceStore::ownedTeamMember(const QString &userId, TeamKind kind, const QString &teamId)
{
    if (teamName(kind, teamId).isNull())
        throw ServiceError(404, kind == TeamKind::Organization ? u"Organization not found"_s
                                                               : u"Group not found"_s);
    for (auto &m : m_data.members) {
        if (m.kind == kind && m.teamId == teamId && m.userId == userId && m.status == u"active" &&
            m.role == u"owner")
            return m;
    }
    throw ServiceError(403, u"Only the owner may do this"_s);
}

QString ServiceStore::upsertTeam(const QString &userId, TeamKind kind, const QString &teamId,
                                 const QString &name)
{
    if (name.trimmed().isEmpty())
        throw ServiceError(400, u"A name is required"_s);
    if (!teamId.isEmpty()) {
        ownedTeamMember(userId, kind, teamId);
        if (kind == TeamKind::Organization)
            findById(m_data.organizations, teamId)->name = name.trimmed();
        else
            findById(m_data.groups, teamId)->name = name.trimmed();
        return teamId;
    }
    QString id;
    if (kind == TeamKind::Organization) {
        id = newId(u"org"_s);
        m_data.organizations.append({id, name.trimmed(), 100, 100, u"price-starter-month"_s, 1});
    } else {
        id = newId(u"group"_s);
        m_data.groups.append({id, name.trimmed()});
    }
    addMember({newId(u"member"_s), kind, id, userId, user(userId).email, u"owner"_s, u"active"_s, {}});
    return id;
}

void ServiceStore::deleteGroup(const QString &userId, const QString &groupId)
{
    ownedTeamMember(userId, TeamKind::Group, groupId);
    m_data.groups.removeIf([&](const auto &g) { return g.id == groupId; });
    m_data.members.removeIf([&](const auto &m) { return m.kind == TeamKind::Group && m.teamId == groupId; });
    m_data.caseGrants.removeIf([&](const auto &g) { return g.groupId == groupId; });
    m_data.allCasesGrants.removeIf([&](const auto &g) { return g.groupId == groupId; });
    m_data.shareLinks.removeIf(
        [&](const auto &l) { return l.entityType == u"group" && l.entityId == groupId; });
}

QList<const MemberRecord *> ServiceStore::members(const QString &userId, TeamKind kind,
                                                  const QString &teamId) const
{
    if (teamName(kind, teamId).isNull())
        throw ServiceError(404, kind == TeamKind::Organization ? u"Organization not found"_s
                                                               : u"Group not found"_s);
    if (!membership(userId, kind, teamId))
        throw ServiceError(403, u"Not a member"_s);
    QList<const MemberRecord *> out;
    for (const auto &m : m_data.members) {
        if (m.kind == kind && m.teamId == teamId)
            out.append(&m);
    }
    return out;
}

void ServiceStore::invite(const QString &userId, TeamKind kind, const QString &teamId,
                          const QStringList &emails)
{
    ownedTeamMember(userId, kind, teamId);
    for (const auto &raw : emails) {
        const QString email = normalEmail(raw);
        if (email.isEmpty())
            continue;
        const auto *invitee = findUserByEmail(email);
        const bool known = std::any_of(m_data.members.cbegin(), m_data.members.cend(), [&](const auto &m) {
            return m.kind == kind && m.teamId == teamId &&
                   (normalEmail(m.email) == email || (invitee && m.userId == invitee->id));
        });
        if (known)
            continue;
        MemberRecord member{newId(u"member"_s),
                            kind,
                            teamId,
                            invitee ? invitee->id : QString(),
                            email,
                            u"member"_s,
                            u"pending"_s,
                            QDateTime::currentDateTimeUtc().addSecs(kInvitationLifetimeSecs)};
        addShareLink(userId, entityType(kind), teamId, member.id, email);
        addMember(std::move(member));
    }
}

void ServiceStore::removeMember(const QString &userId, TeamKind kind, const QString &teamId,
                                const QString &memberId)
{
    const auto *member = findById(m_data.members, memberId);
    if (!member || member->kind != kind || member->teamId != teamId)
        throw ServiceError(404, u"Member not found"_s);
    if (member->userId != userId) // anyone may leave; only the owner removes others
        ownedTeamMember(userId, kind, teamId);
    m_data.shareLinks.removeIf([&](const auto &l) { return l.inviteId == memberId; });
    m_data.members.removeIf([&](const auto &m) { return m.id == memberId; });
}

MemberRecord &ServiceStore::addMember(MemberRecord member)
{
    if (member.id.isEmpty())
        member.id = newId(u"member"_s);
    m_data.members.append(std::move(member));
    return m_data.members.last();
}

// --- Invitations ------------------------------------------------------------------------------------

void ServiceStore::addShareLink(const QString &inviterId, const QString &entityType, const QString &entityId,
                                const QString &inviteId, const QString &email, const QString &token)
{
    ShareLink link{token.isEmpty() ? newToken() : token, inviterId, entityType, entityId, inviteId, email};
    print(u"Invitation for "_s + email + u" ("_s + entityType + u' ' + entityId + u"): /bind_email?token="_s +
          link.token);
    m_data.shareLinks.append(std::move(link));
}

const ShareLink *ServiceStore::shareLink(const QString &token) const
{
    for (const auto &l : m_data.shareLinks) {
        if (l.token == token)
            return &l;
    }
    return nullptr;
}

const ShareLink *ServiceStore::shareLinkFor(const QString &email) const
{
    for (auto it = m_data.shareLinks.crbegin(); it != m_data.shareLinks.crend(); ++it) {
        if (it->email == normalEmail(email))
            return &*it;
    }
    return nullptr;
}

bool ServiceStore::acquire(const QString &userId, const QString &token)
{
    const auto *link = shareLink(token);
    if (!link)
        return false;
    QString *holder = nullptr;
    if (auto *member = findById(m_data.members, link->inviteId))
        holder = &member->userId;
    else if (auto *grant = findById(m_data.caseGrants, link->inviteId))
        holder = &grant->userId;
    if (!holder || (!holder->isEmpty() && *holder != userId))
        return false;
    *holder = userId;
    return true;
}

void ServiceStore::bindInvitationsByEmail(const UserRecord &user)
{
    const QString email = normalEmail(user.email);
    if (email.isEmpty())
        return;
    for (auto &m : m_data.members) {
        if (m.userId.isEmpty() && normalEmail(m.email) == email)
            m.userId = user.id;
    }
    for (auto &g : m_data.caseGrants) {
        if (!g.isGroup() && g.userId.isEmpty() && normalEmail(g.email) == email)
            g.userId = user.id;
    }
}

QJsonObject ServiceStore::invitations(const QString &userId) const
{
    const auto row = [](const QString &id, const QString &entityId, const QString &name,
                        const QDateTime &expires) {
        return QJsonObject{{u"invitation_id"_s, id},
                           {u"id"_s, entityId},
                           {u"name"_s, name},
                           {u"date_expired"_s, expires.toString(Qt::ISODateWithMs)}};
    };
    QJsonArray groups, organizations, cases;
    for (const auto &m : m_data.members) {
        if (m.userId == userId && m.status == u"pending")
            (m.kind == TeamKind::Group ? groups : organizations)
                .append(row(m.id, m.teamId, teamName(m.kind, m.teamId), m.expires));
    }
    for (const auto &g : m_data.caseGrants) {
        if (g.userId == userId && !g.active) {
            const auto *c = findById(m_data.cases, g.caseId);
            cases.append(row(g.id, g.caseId, c ? c->name : QString(), g.expires));
        }
    }
    return {{u"groups"_s, groups}, {u"organizations"_s, organizations}, {u"cases"_s, cases}};
}

void ServiceStore::respond(const QString &userId, const QString &invitationId, bool accept)
{
    const auto dropLinks = [&] {
        m_data.shareLinks.removeIf([&](const auto &l) { return l.inviteId == invitationId; });
    };
    if (auto *m = findById(m_data.members, invitationId);
        m && m->userId == userId && m->status == u"pending") {
        if (accept)
            m->status = u"active"_s;
        else
            m_data.members.removeIf([&](const auto &r) { return r.id == invitationId; });
        dropLinks();
        return;
    }
    if (auto *g = findById(m_data.caseGrants, invitationId); g && g->userId == userId && !g->active) {
        if (accept) {
            g->active = true;
            if (auto *c = findById(m_data.cases, g->caseId))
                c->leftBy.remove(userId);
        } else {
            m_data.caseGrants.removeIf([&](const auto &r) { return r.id == invitationId; });
        }
        dropLinks();
        return;
    }
    throw ServiceError(404, u"Invitation not found"_s);
}

// --- Cases ------------------------------------------------------------------------------------------

std::optional<CasePermission> ServiceStore::permission(const QString &userId, const QString &caseId) const
{
    const auto *c = findById(m_data.cases, caseId);
    if (!c)
        return std::nullopt;
    if (c->ownerId == userId)
        return CasePermission{u"owner-"_s + c->id, u"owner"_s, Access::all(u"write"_s)};
    for (const auto &g : m_data.caseGrants) {
        if (g.caseId == caseId && !g.isGroup() && g.active && g.userId == userId)
            return CasePermission{g.id, u"user"_s, g.access};
    }
    if (c->leftBy.contains(userId))
        return std::nullopt;
    for (const auto &g : m_data.caseGrants) {
        if (g.caseId == caseId && g.isGroup() && membership(userId, TeamKind::Group, g.groupId))
            return CasePermission{g.id, u"group"_s, g.access};
    }
    for (const auto &g : m_data.allCasesGrants) {
        if (g.ownerId == c->ownerId && membership(userId, TeamKind::Group, g.groupId))
            return CasePermission{g.id, u"group"_s, g.access};
    }
    return std::nullopt;
}

QList<std::pair<const CaseRecord *, CasePermission>> ServiceStore::caseList(const QString &userId) const
{
    QList<std::pair<const CaseRecord *, CasePermission>> out;
    for (const auto &c : m_data.cases) {
        if (auto p = permission(userId, c.id))
            out.append({&c, *p});
    }
    return out;
}

const CaseRecord &ServiceStore::requireCase(const QString &userId, const QString &caseId, Feature feature,
                                            const QString &level) const
{
    const auto *c = findById(m_data.cases, caseId);
    const auto p = permission(userId, caseId);
    if (!c || !p)
        throw ServiceError(404, u"Case not found"_s);
    if (!allows(p->access.of(feature), level))
        throw ServiceError(403, u"No "_s + level + u" access to the case's "_s + featureName(feature));
    return *c;
}

const CaseRecord &ServiceStore::ownedCase(const QString &userId, const QString &caseId) const
{
    const auto *c = findById(m_data.cases, caseId);
    if (!c || !permission(userId, caseId))
        throw ServiceError(404, u"Case not found"_s);
    if (c->ownerId != userId)
        throw ServiceError(403, u"Only the case owner may do this"_s);
    return *c;
}

const CaseRecord &ServiceStore::saveCase(const QString &userId, CaseRecord record)
{
    const auto *stored =
        record.id.isEmpty() ? nullptr : &requireCase(userId, record.id, Feature::Contact, u"write"_s);
    // A case moves into an organization only by a member; a sharee saves it with the organization it has.
    const bool movesOrganization = !stored || stored->organizationId != record.organizationId;
    if (movesOrganization && !record.organizationId.isEmpty() &&
        !membership(userId, TeamKind::Organization, record.organizationId))
        throw ServiceError(403, u"Not a member of this organization"_s);
    const QString stamp = now();
    for (auto *contact : {&record.contact, &record.contactSpouse}) {
        if (contact->value(u"id"_s).toString().isEmpty())
            contact->insert(u"id"_s, newId(u"contact"_s));
        if (contact->value(u"owner_id"_s).toString().isEmpty())
            contact->insert(u"owner_id"_s, userId);
    }
    if (record.dateUpdated.isEmpty())
        record.dateUpdated = stamp;
    if (!stored) {
        record.id = newId(u"case"_s);
        record.ownerId = userId;
        if (record.dateCreated.isEmpty())
            record.dateCreated = stamp;
        m_data.cases.append(std::move(record));
        return m_data.cases.last();
    }
    auto &target = *findById(m_data.cases, record.id);
    record.ownerId = target.ownerId;
    record.leftBy = target.leftBy;
    if (record.dateCreated.isEmpty())
        record.dateCreated = target.dateCreated;
    target = std::move(record);
    return target;
}

void ServiceStore::deleteCase(const QString &userId, const QString &caseId)
{
    ownedCase(userId, caseId);
    QSet<QString> grantIds;
    for (const auto &g : std::as_const(m_data.caseGrants)) {
        if (g.caseId == caseId)
            grantIds.insert(g.id);
    }
    m_data.shareLinks.removeIf([&](const auto &l) { return grantIds.contains(l.inviteId); });
    m_data.caseGrants.removeIf([&](const auto &g) { return g.caseId == caseId; });
    m_data.folders.removeIf([&](const auto &f) { return f.caseId == caseId; });
    m_data.files.removeIf([&](const auto &f) { return f.caseId == caseId; });
    m_data.reports.removeIf([&](const auto &r) { return r.caseId == caseId; });
    m_data.conversations.removeIf([&](const auto &c) { return c.caseId == caseId; });
    m_data.cases.removeIf([&](const auto &c) { return c.id == caseId; });
}

QList<const CaseGrant *> ServiceStore::grants(const QString &userId, const QString &caseId) const
{
    if (!permission(userId, caseId))
        throw ServiceError(404, u"Case not found"_s);
    QList<const CaseGrant *> out;
    for (const auto &g : m_data.caseGrants) {
        if (g.caseId == caseId)
            out.append(&g);
    }
    return out;
}

void ServiceStore::shareCaseWithGroup(const QString &userId, const QString &caseId, const QString &groupId,
                                      const Access &access)
{
    ownedCase(userId, caseId);
    if (!findById(m_data.groups, groupId))
        throw ServiceError(404, u"Group not found"_s);
    for (auto &g : m_data.caseGrants) {
        if (g.caseId == caseId && g.groupId == groupId) {
            g.access = access;
            return;
        }
    }
    addGrant({newId(u"grant"_s), caseId, groupId, {}, {}, access, true, {}});
}

void ServiceStore::shareCaseWithUser(const QString &userId, const QString &caseId, const QString &email,
                                     const Access &access)
{
    ownedCase(userId, caseId);
    const QString address = normalEmail(email);
    if (address.isEmpty())
        throw ServiceError(400, u"An e-mail address is required"_s);
    const auto *invitee = findUserByEmail(address);
    if (invitee && invitee->id == userId)
        throw ServiceError(400, u"The case is already yours"_s);
    for (auto &g : m_data.caseGrants) {
        if (g.caseId == caseId && !g.isGroup() && normalEmail(g.email) == address) {
            g.access = access;
            return;
        }
    }
    CaseGrant grant{
        newId(u"grant"_s), caseId, {},    invitee ? invitee->id : QString(),
        address,           access, false, QDateTime::currentDateTimeUtc().addSecs(kInvitationLifetimeSecs)};
    addShareLink(userId, u"case"_s, caseId, grant.id, address);
    addGrant(std::move(grant));
}

void ServiceStore::updateGrant(const QString &userId, const QString &caseId, const QString &grantId,
                               const Access &access)
{
    ownedCase(userId, caseId);
    auto *g = findById(m_data.caseGrants, grantId);
    if (!g || g->caseId != caseId)
        throw ServiceError(404, u"Permission not found"_s);
    g->access = access;
}

void ServiceStore::removeGrant(const QString &userId, const QString &caseId, const QString &grantId)
{
    auto *c = findById(m_data.cases, caseId);
    const auto held = permission(userId, caseId);
    if (!c || !held)
        throw ServiceError(404, u"Case not found"_s);
    if (held->id == grantId && held->type == u"owner")
        throw ServiceError(400, u"The owner cannot leave the case"_s);
    if (held->id == grantId && held->type == u"group") {
        // Leaving a case held through a group leaves the group's grant to its other members.
        c->leftBy.insert(userId);
        return;
    }
    const auto *g = findById(m_data.caseGrants, grantId);
    if (!g || g->caseId != caseId)
        throw ServiceError(404, u"Permission not found"_s);
    if (c->ownerId != userId && !(held->id == grantId))
        throw ServiceError(403, u"Only the case owner may do this"_s);
    m_data.shareLinks.removeIf([&](const auto &l) { return l.inviteId == grantId; });
    m_data.caseGrants.removeIf([&](const auto &r) { return r.id == grantId; });
}

CaseGrant &ServiceStore::addGrant(CaseGrant grant)
{
    if (grant.id.isEmpty())
        grant.id = newId(u"grant"_s);
    m_data.caseGrants.append(std::move(grant));
    return m_data.caseGrants.last();
}

QList<const AllCasesGrant *> ServiceStore::allCasesGrants(const QString &userId) const
{
    QList<const AllCasesGrant *> out;
    for (const auto &g : m_data.allCasesGrants) {
        if (g.ownerId == userId)
            out.append(&g);
    }
    return out;
}

void ServiceStore::shareAllCases(const QString &userId, const QString &groupId, const Access &access)
{
    if (!findById(m_data.groups, groupId))
        throw ServiceError(404, u"Group not found"_s);
    for (auto &g : m_data.allCasesGrants) {
        if (g.ownerId == userId && g.groupId == groupId) {
            g.access = access;
            return;
        }
    }
    m_data.allCasesGrants.append({newId(u"allcases"_s), userId, groupId, access});
}

void ServiceStore::updateAllCasesGrant(const QString &userId, const QString &grantId, const Access &access)
{
    auto *g = findById(m_data.allCasesGrants, grantId);
    if (!g || g->ownerId != userId)
        throw ServiceError(404, u"Permission not found"_s);
    g->access = access;
}

void ServiceStore::removeAllCasesGrant(const QString &userId, const QString &grantId)
{
    const auto *g = findById(m_data.allCasesGrants, grantId);
    if (!g || g->ownerId != userId)
        throw ServiceError(404, u"Permission not found"_s);
    m_data.allCasesGrants.removeIf([&](const auto &r) { return r.id == grantId; });
}

// --- Folders and files ------------------------------------------------------------------------------

QString ServiceStore::documentAccess(const QString &userId, const QString &caseId) const
{
    if (caseId.isEmpty())
        return u"write"_s;
    const auto p = permission(userId, caseId);
    return p ? p->access.document : u"none"_s;
}

QString ServiceStore::folderAccess(const QString &userId, const QString &folderId) const
{
    if (folderId == kCasesFolderId)
        return u"read"_s;
    if (findById(m_data.cases, folderId))
        return documentAccess(userId, folderId);
    QString access = u"write"_s;
    int depth = 0;
    for (const auto *f = findById(m_data.folders, folderId); f && depth < 1024;
         f = findById(m_data.folders, f->parentId), ++depth) {
        if (!f->caseId.isEmpty())
            return documentAccess(userId, f->caseId);
        if (f->permission == u"none")
            return u"none"_s;
        if (f->permission == u"read")
            access = u"read"_s;
    }
    return access;
}

QString ServiceStore::requireParent(const QString &userId, const QString &parentId,
                                    const QString &level) const
{
    if (parentId == userId)
        return {};
    if (parentId == kCasesFolderId) {
        if (level == u"write")
            throw ServiceError(403, u"The cases folder holds only cases"_s);
        return {};
    }
    if (findById(m_data.cases, parentId)) {
        requireCase(userId, parentId, Feature::Document, level);
        return parentId;
    }
    const auto *folder = findById(m_data.folders, parentId);
    if (!folder || (folder->caseId.isEmpty() && folder->ownerId != userId))
        throw ServiceError(404, u"Folder not found"_s);
    if (!folder->caseId.isEmpty())
        requireCase(userId, folder->caseId, Feature::Document, level);
    else if (!allows(folderAccess(userId, parentId), level))
        throw ServiceError(403, u"No "_s + level + u" access to this folder"_s);
    return folder->caseId;
}

const FolderRecord &ServiceStore::createFolder(const QString &userId, const QString &name,
                                               const QString &parentId)
{
    if (name.trimmed().isEmpty())
        throw ServiceError(400, u"A folder name is required"_s);
    const QString caseId = requireParent(userId, parentId, u"write"_s);
    const auto stamp = QDateTime::currentDateTimeUtc();
    m_data.folders.append(
        {newId(u"folder"_s), name.trimmed(), userId, parentId, caseId, stamp, stamp, QString()});
    return m_data.folders.last();
}

const FolderRecord *ServiceStore::findFolder(const QString &folderId) const
{
    return findById(m_data.folders, folderId);
}

const FileRecord &ServiceStore::file(const QString &userId, const QString &fileId) const
{
    const auto *f = findById(m_data.files, fileId);
    if (!f || documentAccess(userId, f->caseId) == u"none" || (f->caseId.isEmpty() && f->ownerId != userId) ||
        (f->caseId.isEmpty() && folderAccess(userId, f->parentId) == u"none"))
        throw ServiceError(404, u"File not found"_s);
    return *f;
}

FileRecord &ServiceStore::writableFile(const QString &userId, const QString &fileId)
{
    const auto &f = file(userId, fileId);
    if (folderAccess(userId, f.parentId) != u"write")
        throw ServiceError(403, u"No write access to the case's documents"_s);
    return *findById(m_data.files, fileId);
}

void ServiceStore::removeFolderTree(const QString &folderId)
{
    QStringList children;
    for (const auto &f : std::as_const(m_data.folders)) {
        if (f.parentId == folderId)
            children.append(f.id);
    }
    for (const auto &child : std::as_const(children))
        removeFolderTree(child);
    m_data.files.removeIf([&](const auto &f) { return f.parentId == folderId; });
    m_data.folders.removeIf([&](const auto &f) { return f.id == folderId; });
}

void ServiceStore::deleteEntries(const QString &userId, const QStringList &fileIds,
                                 const QStringList &folderIds)
{
    for (const auto &id : fileIds)
        writableFile(userId, id);
    for (const auto &id : folderIds) {
        const auto *folder = findFolder(id);
        if (!folder)
            throw ServiceError(404, u"Folder not found"_s);
        requireParent(userId, id, u"write"_s);
    }
    m_data.files.removeIf([&](const auto &f) { return fileIds.contains(f.id); });
    for (const auto &id : folderIds)
        removeFolderTree(id);
}

// --- Uploads ----------------------------------------------------------------------------------------

const UploadRecord &ServiceStore::startUpload(const QString &userId, const QString &filename)
{
    if (filename.trimmed().isEmpty())
        throw ServiceError(400, u"A file name is required"_s);
    UploadRecord upload;
    upload.id = newId(u"upload"_s);
    upload.userId = userId;
    upload.filename = filename;
    upload.path = u"uploads/"_s + upload.id;
    m_data.uploads.append(std::move(upload));
    return m_data.uploads.last();
}

UploadRecord &ServiceStore::upload(const QString &userId, const QString &uploadId)
{
    auto *u = findById(m_data.uploads, uploadId);
    if (!u || u->userId != userId)
        throw ServiceError(404, u"Upload not found"_s);
    return *u;
}

const FileRecord &ServiceStore::completeUpload(const QString &userId, const QString &uploadId,
                                               const QString &folderId, const QString &path,
                                               const QString &filename,
                                               const QList<std::pair<qint64, QString>> &parts)
{
    const auto &u = upload(userId, uploadId);
    if (path != u.path)
        throw ServiceError(400, u"The upload path does not match"_s);
    const QString caseId = requireParent(userId, folderId, u"write"_s);
    qint64 size = 0;
    for (const auto &[number, etag] : parts) {
        if (u.etags.value(number) != etag || !u.etags.contains(number))
            throw ServiceError(400, u"Part "_s + QString::number(number) + u" was not uploaded"_s);
        size += u.sizes.value(number);
    }
    FileRecord file;
    file.id = newId(u"file"_s);
    file.name = filename.isEmpty() ? u.filename : filename;
    file.ownerId = userId;
    file.parentId = folderId;
    file.caseId = caseId;
    file.size = size;
    file.pages = std::max<qint64>(1, size / 100000);
    file.tokens = size / 4;
    file.created = file.updated = QDateTime::currentDateTimeUtc();
    m_data.uploads.removeIf([&](const auto &r) { return r.id == uploadId; });
    m_data.files.append(std::move(file));
    return m_data.files.last();
}

} // namespace vesparo::local
