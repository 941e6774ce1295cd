/*
 * Appends made-up cases to a seed's list of cases, one per loop turn. A generator with a fixed
 * start value picks names and dates, so the cases depend on nothing but the count and the two demo
 * accounts. The loop index alone decides who owns a case, how it is shared and with which access
 * levels. The order and number of random draws are part of the result: one draw more or less
 * changes the cases after it.
 */
#include "cases/generated_cases.h"

#include "store/demo_seed.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

const QStringList &firstNames()
{
    static const QStringList names{
        u"Olivia"_s, u"Liam"_s,   u"Amelia"_s, u"Mateo"_s, u"Sofia"_s,  u"Ethan"_s, u"Chloe"_s,  u"Omar"_s,
        u"Hana"_s,   u"Lucas"_s,  u"Priya"_s,  u"Diego"_s, u"Zoë"_s,    u"Kwame"_s, u"Ingrid"_s, u"Yusuf"_s,
        u"Mei"_s,    u"Tomás"_s,  u"Aisha"_s,  u"Henry"_s, u"Leila"_s,  u"Jonas"_s, u"Camila"_s, u"Ravi"_s,
        u"Elena"_s,  u"Samuel"_s, u"Nora"_s,   u"Kenji"_s, u"Fatima"_s, u"Grace"_s, u"Marco"_s,  u"Ada"_s};
    return names;
}

const QStringList &lastNames()
{
    static const QStringList names{
        u"Anderson"_s, u"Okafor"_s,    u"Müller"_s, u"García"_s,  u"Nakamura"_s,  u"O'Brien"_s,   u"Rossi"_s,
        u"Kowalski"_s, u"Haddad"_s,    u"Nguyen"_s, u"Schmidt"_s, u"Fernández"_s, u"Johansson"_s, u"Dubois"_s,
        u"Patel"_s,    u"Reyes"_s,     u"Cohen"_s,  u"Novak"_s,   u"Santos"_s,    u"Ibrahim"_s,   u"Murphy"_s,
        u"Tanaka"_s,   u"Lindqvist"_s, u"Mensah"_s, u"Ortiz"_s,   u"Walker"_s,    u"Yilmaz"_s,    u"Hughes"_s,
        u"Kim"_s,      u"Bianchi"_s,   u"Petrov"_s, u"Lopez"_s};
    return names;
}

QJsonObject access(const QString &document, const QString &report, const QString &contact)
{
    return {{u"document"_s, document}, {u"report"_s, report}, {u"contact"_s, contact}};
}

// Every level appears for every feature within the first few shared cases.
const QList<QJsonObject> &accessCycle()
{
    // Five entries are enough to show each level for each feature; the sixth is a grant that gives
    // none at all.
    static const QList<QJsonObject> levels{
        access(u"write"_s, u"write"_s, u"write"_s), access(u"read"_s, u"read"_s, u"read"_s),
        access(u"write"_s, u"read"_s, u"none"_s),   access(u"read"_s, u"none"_s, u"write"_s),
        access(u"none"_s, u"write"_s, u"read"_s),   access(u"none"_s, u"none"_s, u"none"_s)};
    return levels;
}

QString utc(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace

void addGeneratedCases(QJsonObject &seed, int count)
{
    const QString demo = demoAccount().userId;
    const QString second = secondAccount().userId;
    QRandomGenerator random(20'250'307);
    const qint64 start = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // 3650 days, so creation dates end before 29 December 2024. The product does not fit 32 bits,
    // hence the qint64 at its start.
    const qint64 span = qint64(10) * 365 * 86'400'000;
    QJsonArray cases = seed.value(u"cases"_s).toArray();
    for (int i = 0; i < count; ++i) {
        const QString first = firstNames().at(random.bounded(int(firstNames().size())));
        const QString last = lastNames().at(random.bounded(int(lastNames().size())));
        const qint64 created = start + random.bounded(span);
        // Less than 400 days later and never before the creation date. The draw is made for case 0
        // too, though its date is replaced below, which keeps the sequence in step for the others.
        qint64 updated = created + random.bounded(qint64(400) * 86'400'000);
        // Late in the evening in UTC: the list shows the UTC day in every time zone.
        if (i == 0)
            updated = QDateTime::fromString(u"2025-03-07T23:30:00Z"_s, Qt::ISODate).toMSecsSinceEpoch();
        // Ids start from 0 on each call, so a second call on the same seed would repeat them.
        const QString id = u"case-gen-"_s + QString::number(i);
        const int kind = i % 3;
        QJsonObject c{
            {u"id"_s, id},
            {u"name"_s, QString(first + u' ' + last)},
            {u"owner_id"_s, kind == 0 ? demo : second},
            {u"organization_id"_s, u"org-demo"_s},
            {u"date_created"_s, utc(created)},
            {u"date_updated"_s, utc(updated)},
            {u"contact"_s, QJsonObject{{u"first_name"_s, first}, {u"last_name"_s, last}}},
            {u"contact_spouse"_s, QJsonObject{{u"first_name"_s, QString()}, {u"last_name"_s, QString()}}},
        };
        // Moves on once per three cases, so the personal and the group case of one round get the
        // same levels. Case 7 is personal and takes entry 2: write, read and none. Case 18 starts
        // again at entry 0.
        const QJsonObject level = accessCycle().at((i / 3) % accessCycle().size());
        if (kind == 1) {
            c.insert(u"grants"_s,
                     QJsonArray{QJsonObject{
                         {u"id"_s, QString(u"grant-"_s + id)}, {u"user_id"_s, demo}, {u"access"_s, level}}});
        } else if (kind == 2) {
            c.insert(u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, QString(u"grant-"_s + id)},
                                                         {u"group_id"_s, u"group-medical"_s},
                                                         {u"access"_s, level}}});
        }
        cases.append(c);
    }
    // The array taken above is a copy, so it has to be put back for the seed to change.
    seed.insert(u"cases"_s, cases);
}

} // namespace vesparo::local
