#include "store/seed_loader.h"

#include "store/fixtures.h"
#include "store/service_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

constexpr qint64 kInvitationLifetimeSecs = 7 * 24 * 3600;

[[noreturn]] void fail(const QString &what) { throw std::runtime_error(what.toStdString()); }

QString text(const QJsonObject &o, const QString &key) { return o.value(key).toString(); }

QString idOr(const QJsonObject &o, const QString &prefix)
{
    const QString id = text(o, u"id"_s);
    return id.isEmpty() ? ServiceStore::newId(prefix) : id;
}

QDateTime dateOr(const QJsonObject &o, const QString &key, const QDateTime &fallback)
{
    const auto date = QDateTime::fromString(text(o, key), Qt::ISODateWithMs);
    return date.isValid() ? date : fallback;
}

Access accessOf(const QJsonValue &value)
{
    const auto o = value.toObject();
    const auto level = [&](const QString &key) {
        const QString l = text(o, key);
        return l.isEmpty() ? u"none"_s : l;
    };
    return {level(u"document"_s), level(u"report"_s), level(u"contact"_s)};
}

class SeedReader {
public:
    explicit SeedReader(ServiceStore &store)
        : m_store(store)
        , m_data(store.data())
    {}

    void read(const QJsonObject &seed)
    {
        m_data.templates = publicTemplates();
        for (const auto &v : seed.value(u"users"_s).toArray())
            readUser(v.toObject());
        for (const auto &v : seed.value(u"organizations"_s).toArray())
            readTeam(v.toObject(), TeamKind::Organization);
        for (const auto &v : seed.value(u"groups"_s).toArray())
            readTeam(v.toObject(), TeamKind::Group);
        for (const auto &v : seed.value(u"cases"_s).toArray())
            readCase(v.toObject());
        for (const auto &v : seed.value(u"all_cases_grants"_s).toArray()) {
            const auto o = v.toObject();
            requireUser(text(o, u"owner_id"_s), u"an all-cases grant"_s);
            requireGroup(text(o, u"group_id"_s), u"an all-cases grant"_s);
            m_data.allCasesGrants.append({idOr(o, u"allcases"_s), text(o, u"owner_id"_s),
                                          text(o, u"group_id"_s), accessOf(o[u"access"_s])});
        }
        for (const auto &v : seed.value(u"conversations"_s).toArray())
            readConversation(v.toObject());
        for (const auto &v : seed.value(u"usage"_s).toArray()) {
            const auto o = v.toObject();
            m_data.usage.append({text(o, u"organization_id"_s), dateOr(o, u"date"_s, m_now),
                                 text(o, u"user"_s), text(o, u"case"_s), text(o, u"report_type"_s),
                                 text(o, u"report_name"_s), o.value(u"credits"_s).toInteger()});
        }
    }

private:
    void requireUser(const QString &id, const QString &where) const
    {
        if (!m_store.findUser(id))
            fail(where + u": \""_s + id + u"\" is no user"_s);
    }

    void requireGroup(const QString &id, const QString &where) const
    {
        if (m_store.teamName(TeamKind::Group, id).isNull())
            fail(where + u": \""_s + id + u"\" is no group"_s);
    }

    void readUser(const QJsonObject &o)
    {
        UserRecord user;
        user.id = idOr(o, u"user"_s);
        user.phone = text(o, u"phone"_s);
        if (user.phone.isEmpty())
            fail(u"user "_s + user.id + u": a phone number is required"_s);
        user.mobileNumber = user.phone;
        user.smsCode = text(o, u"sms_code"_s);
        user.name = text(o, u"name"_s);
        user.email = text(o, u"email"_s).toLower();
        user.plan = text(o, u"plan"_s);
        user.modules = o.value(u"modules"_s).toObject();
        if (o.value(u"profile"_s).isObject()) {
            auto fields = o.value(u"profile"_s).toObject();
            const QString profileId = idOr(fields, u"profile"_s);
            fields.insert(u"id"_s, profileId);
            fields.insert(u"user_id"_s, user.id);
            m_data.signupProfiles.append({profileId, fields});
            user.profileId = profileId;
        }
        const QString id = m_store.addUser(std::move(user)).id;
        for (const auto &f : o.value(u"folders"_s).toArray())
            readFolder(f.toObject(), id, id, {});
    }

    void readTeam(const QJsonObject &o, TeamKind kind)
    {
        const QString id = idOr(o, kind == TeamKind::Organization ? u"org"_s : u"group"_s);
        if (kind == TeamKind::Organization) {
            m_data.organizations.append(
                {id, text(o, u"name"_s), o.value(u"available_credits"_s).toInteger(100),
                 o.value(u"monthly_credits"_s).toInteger(100), u"price-starter-month"_s, 1});
        } else {
            m_data.groups.append({id, text(o, u"name"_s)});
        }
        QString ownerId;
        for (const auto &v : o.value(u"members"_s).toArray()) {
            const auto m = v.toObject();
            MemberRecord member;
            member.id = idOr(m, u"member"_s);
            member.kind = kind;
            member.teamId = id;
            member.userId = text(m, u"user_id"_s);
            member.email = text(m, u"email"_s).toLower();
            if (!member.userId.isEmpty()) {
                requireUser(member.userId, u"a member of "_s + id);
                member.email = m_store.findUser(member.userId)->email;
            }
            member.role = text(m, u"role"_s) == u"owner" ? u"owner"_s : u"member"_s;
            member.status = text(m, u"status"_s) == u"pending" ? u"pending"_s : u"active"_s;
            if (member.role == u"owner" && ownerId.isEmpty())
                ownerId = member.userId;
            if (member.status == u"pending") {
                member.expires = m_now.addSecs(kInvitationLifetimeSecs);
                m_store.addShareLink(ownerId, kind == TeamKind::Organization ? u"org"_s : u"group"_s, id,
                                     member.id, member.email, text(m, u"token"_s));
            }
            m_store.addMember(std::move(member));
        }
    }

    void readCase(const QJsonObject &o)
    {
        CaseRecord c;
        c.id = idOr(o, u"case"_s);
        c.ownerId = text(o, u"owner_id"_s);
        requireUser(c.ownerId, u"case "_s + c.id);
        c.organizationId = text(o, u"organization_id"_s);
        if (!c.organizationId.isEmpty() &&
            m_store.teamName(TeamKind::Organization, c.organizationId).isNull())
            fail(u"case "_s + c.id + u": \""_s + c.organizationId + u"\" is no organization"_s);
        c.name = text(o, u"name"_s);
        c.dateCreated = text(o, u"date_created"_s);
        if (c.dateCreated.isEmpty())
            c.dateCreated = ServiceStore::now();
        c.dateUpdated = text(o, u"date_updated"_s).isEmpty() ? c.dateCreated : text(o, u"date_updated"_s);
        c.contact = o.value(u"contact"_s).toObject();
        c.contactSpouse = o.value(u"contact_spouse"_s).toObject();
        for (auto *sheet : {&c.contact, &c.contactSpouse}) {
            if (text(*sheet, u"id"_s).isEmpty())
                sheet->insert(u"id"_s, ServiceStore::newId(u"contact"_s));
            sheet->insert(u"owner_id"_s, c.ownerId);
        }
        m_data.cases.append(c);

        for (const auto &v : o.value(u"grants"_s).toArray())
            readGrant(v.toObject(), c);
        const auto created = dateOr(o, u"date_created"_s, m_now);
        for (const auto &f : o.value(u"files"_s).toArray())
            readFile(f.toObject(), c.ownerId, c.id, c.id, created);
        for (const auto &f : o.value(u"folders"_s).toArray())
            readFolder(f.toObject(), c.ownerId, c.id, c.id);
        for (const auto &v : o.value(u"reports"_s).toArray()) {
            const auto r = v.toObject();
            ReportRecord report;
            report.id = idOr(r, u"report"_s);
            report.caseId = c.id;
            report.ownerId = c.ownerId;
            report.name = text(r, u"name"_s);
            report.workflow = text(r, u"workflow"_s);
            report.instruction = text(r, u"instruction"_s);
            if (!text(r, u"status"_s).isEmpty())
                report.status = text(r, u"status"_s);
            for (const auto &id : r.value(u"file_ids"_s).toArray())
                report.fileIds.append(id.toString());
            for (const auto &s : r.value(u"markdown"_s).toArray())
                report.sections.append({text(s.toObject(), u"header"_s), text(s.toObject(), u"markdown"_s)});
            report.created = created;
            m_data.reports.append(std::move(report));
        }
    }

    void readGrant(const QJsonObject &g, const CaseRecord &c)
    {
        CaseGrant grant;
        grant.id = idOr(g, u"grant"_s);
        grant.caseId = c.id;
        grant.groupId = text(g, u"group_id"_s);
        grant.userId = text(g, u"user_id"_s);
        grant.email = text(g, u"email"_s).toLower();
        grant.access = accessOf(g[u"access"_s]);
        grant.active = text(g, u"status"_s) != u"pending";
        if (grant.isGroup()) {
            requireGroup(grant.groupId, u"a grant of "_s + c.id);
        } else if (!grant.userId.isEmpty()) {
            requireUser(grant.userId, u"a grant of "_s + c.id);
            grant.email = m_store.findUser(grant.userId)->email;
        } else if (grant.email.isEmpty()) {
            fail(u"a grant of "_s + c.id + u": a user, an e-mail or a group is required"_s);
        }
        if (!grant.active) {
            grant.expires = m_now.addSecs(kInvitationLifetimeSecs);
            m_store.addShareLink(c.ownerId, u"case"_s, c.id, grant.id, grant.email, text(g, u"token"_s));
        }
        m_store.addGrant(std::move(grant));
    }

    void readFolder(const QJsonObject &o, const QString &ownerId, const QString &parentId,
                    const QString &caseId)
    {
        FolderRecord folder{
            idOr(o, u"folder"_s),    text(o, u"name"_s), ownerId, parentId, caseId, m_now, m_now,
            text(o, u"permission"_s)};
        m_data.folders.append(folder);
        for (const auto &f : o.value(u"files"_s).toArray())
            readFile(f.toObject(), ownerId, folder.id, caseId, m_now);
        for (const auto &f : o.value(u"folders"_s).toArray())
            readFolder(f.toObject(), ownerId, folder.id, caseId);
    }

    void readFile(const QJsonObject &o, const QString &ownerId, const QString &parentId,
                  const QString &caseId, const QDateTime &created)
    {
        FileRecord file;
        file.id = idOr(o, u"file"_s);
        file.name = text(o, u"name"_s);
        file.ownerId = ownerId;
        file.parentId = parentId;
        file.caseId = caseId;
        for (const auto &l : o.value(u"labels"_s).toArray())
            file.labels.append(l.toString());
        file.size = o.value(u"size"_s).toInteger();
        if (!text(o, u"status"_s).isEmpty())
            file.status = text(o, u"status"_s);
        file.pages = o.value(u"num_of_pages"_s).toInteger(1);
        file.tokens = file.size / 4;
        file.rawText = text(o, u"raw_text"_s).isEmpty() ? u"Text of "_s + file.name : text(o, u"raw_text"_s);
        file.created = file.updated = dateOr(o, u"date_created"_s, created);
        m_data.files.append(std::move(file));
    }

    void readConversation(const QJsonObject &o)
    {
        ConversationRecord c;
        c.id = idOr(o, u"conversation"_s);
        c.ownerId = text(o, u"owner_id"_s);
        requireUser(c.ownerId, u"conversation "_s + c.id);
        c.name = text(o, u"name"_s);
        c.caseId = text(o, u"case_id"_s);
        c.reportId = text(o, u"report_id"_s);
        for (const auto &id : o.value(u"file_ids"_s).toArray())
            c.fileIds.append(id.toString());
        c.created = c.updated = m_now;
        const auto orNull = [](const QString &s) { return s.isEmpty() ? QJsonValue() : QJsonValue(s); };
        qint64 number = 0;
        QString questionId;
        for (const auto &v : o.value(u"messages"_s).toArray()) {
            const auto m = v.toObject();
            const QString type = text(m, u"type"_s);
            ++number;
            if (type == u"question")
                questionId = c.id + u"-q"_s + QString::number(number);
            const QString stamp = m_now.addSecs(number).toString(Qt::ISODateWithMs);
            c.messages.prepend(QJsonObject{{u"type"_s, type},
                                           {u"user_id"_s, c.ownerId},
                                           {u"case_id"_s, orNull(c.caseId)},
                                           {u"conversation_id"_s, c.id},
                                           {u"file_ids"_s, QJsonArray::fromStringList(c.fileIds)},
                                           {u"report_id"_s, orNull(c.reportId)},
                                           {u"message"_s, text(m, u"message"_s)},
                                           {u"question_id"_s, questionId},
                                           {u"message_id"_s, number},
                                           {u"exportable_to_csv"_s, false},
                                           {u"references"_s, m.value(u"references"_s).toArray()},
                                           {u"date_created"_s, stamp},
                                           {u"date_updated"_s, stamp}});
        }
        m_data.conversations.append(std::move(c));
    }

    ServiceStore &m_store;
    ServiceData &m_data;
    const QDateTime m_now = QDateTime::currentDateTimeUtc();
};

} // namespace

void applySeed(ServiceStore &store, const QJsonObject &seed)
{
    // Read into a fresh store first, so that a seed with a fault leaves the current content as it was.
    ServiceStore staging;
    staging.setConsole([](const QString &) {});
    SeedReader(staging).read(seed);
    store.data() = std::move(staging.data());
}

std::optional<QString> loadSeedFile(ServiceStore &store, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read "_s + path + u": "_s + file.errorString();
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        return path + u": not a JSON object ("_s + error.errorString() + u')';
    try {
        applySeed(store, document.object());
    } catch (const std::exception &e) {
        return path + u": "_s + QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

} // namespace vesparo::local
