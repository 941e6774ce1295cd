/*
 * Turns a JSON seed into the store's content. loadSeedFile reads and parses the file, then hands
 * the object to applySeed, which lets readSeed walk the lists and pass each entry to its feature's
 * reader. Those readers share one SeedReader, whose lenient field helpers fall back on defaults,
 * while its require checks throw. An exception leaves applySeed before the target store is
 * touched, and loadSeedFile turns it into an error text.
 */
#include "store/seed_loader.h"

#include "accounts/account_store.h"
#include "reports/report_fixtures.h"
#include "store/seed_reader.h"
#include "store/store_support.h"
#include "teams/team_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// In this order, so that each part finds what it refers to.
void readSeed(SeedReader &reader, const QJsonObject &seed)
{
    // A missing key or a value that is no list gives an empty array, so nothing is read; an entry
    // that is no object still reaches its reader, as an empty object.
    const auto each = [&](const QString &key, const auto &read) {
        for (const auto &v : seed.value(key).toArray())
            read(v.toObject());
    };
    // This assigns the whole list, so it has to run before the seed's own templates are read, or
    // it would wipe them.
    reader.data().templates = publicTemplates();
    each(u"users"_s, [&](const QJsonObject &o) { readUserSeed(reader, o); });
    each(u"organizations"_s, [&](const QJsonObject &o) { readTeamSeed(reader, o, TeamKind::Organization); });
    each(u"organizations"_s, [&](const QJsonObject &o) { readBillingAccountSeed(reader, o); });
    each(u"groups"_s, [&](const QJsonObject &o) { readTeamSeed(reader, o, TeamKind::Group); });
    each(u"cases"_s, [&](const QJsonObject &o) { readCaseSeed(reader, o); });
    each(u"all_cases_grants"_s, [&](const QJsonObject &o) { readAllCasesGrantSeed(reader, o); });
    each(u"templates"_s, [&](const QJsonObject &o) { readTemplateSeed(reader, o); });
    each(u"conversations"_s, [&](const QJsonObject &o) { readConversationSeed(reader, o); });
    each(u"usage"_s, [&](const QJsonObject &o) { readUsageSeed(reader, o); });
    each(u"referrals"_s, [&](const QJsonObject &o) { readReferralSeed(reader, o); });
}

} // namespace

void SeedReader::fail(const QString &what) { throw std::runtime_error(what.toStdString()); }

QString SeedReader::text(const QJsonObject &o, const QString &key) { return o.value(key).toString(); }

QString SeedReader::idOr(const QJsonObject &o, const QString &prefix)
{
    // An id that is not a JSON string, such as 12, reads as empty and is replaced by a new one.
    const QString id = text(o, u"id"_s);
    return id.isEmpty() ? ServiceStore::newId(prefix) : id;
}

QDateTime SeedReader::invitationExpiry(const QJsonObject &o) const
{
    // Only a JSON number counts: 1.5 gives 129600 seconds, a negative one an expiry already past,
    // and the text "3" the default lifetime.
    const QJsonValue days = o.value(u"expires_in_days"_s);
    return days.isDouble() ? m_now.addSecs(qint64(days.toDouble() * 24 * 3600))
                           : m_now.addSecs(kInvitationLifetimeSecs);
}

QDateTime SeedReader::dateOr(const QJsonObject &o, const QString &key, const QDateTime &fallback)
{
    const auto date = QDateTime::fromString(text(o, key), Qt::ISODateWithMs);
    return date.isValid() ? date : fallback;
}

QStringList SeedReader::texts(const QJsonObject &o, const QString &key)
{
    QStringList out;
    for (const auto &v : o.value(key).toArray())
        out.append(v.toString());
    return out;
}

void SeedReader::requireUser(const QString &id, const QString &where) const
{
    // Looks in the store being filled, so a user must be read before anything that names it.
    if (!m_store.accounts().findUser(id))
        fail(where + u": \""_s + id + u"\" is no user"_s);
}

void SeedReader::requireGroup(const QString &id, const QString &where) const
{
    if (m_store.teams().teamName(TeamKind::Group, id).isNull())
        fail(where + u": \""_s + id + u"\" is no group"_s);
}

void applySeed(ServiceStore &store, const QJsonObject &seed)
{
    // Read into a fresh store first, so that a seed with a fault leaves the current content as it was.
    ServiceStore staging;
    staging.setConsole([](const QString &) {});
    SeedReader reader(staging);
    readSeed(reader, seed);
    // Replaces all records at once; nothing is merged with the old content.
    store.data() = std::move(staging.data());
}

std::optional<QString> loadSeedFile(ServiceStore &store, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read "_s + path + u": "_s + file.errorString();
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(file.readAll(), &error);
    // A failed parse yields a null document, so this also catches malformed JSON.
    if (!document.isObject())
        return path + u": not a JSON object ("_s + error.errorString() + u')';
    try {
        applySeed(store, document.object());
    } catch (const std::exception &e) {
        // fail() stored the text as UTF-8, so names beyond ASCII survive the way back.
        return path + u": "_s + QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

} // namespace vesparo::local
