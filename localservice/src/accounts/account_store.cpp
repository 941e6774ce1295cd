/*
 * Keeps the users in one list, searched in order by id, phone or e-mail, and the pending e-mail
 * codes in a map keyed by scope. New users from sign-in, from an issued id or from the seed go
 * through addUser, which fills in the defaults. The references and pointers handed out refer to
 * entries of the user list, so adding a user can invalidate them.
 */
#include "accounts/account_store.h"

#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/invitation_store.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

QString AccountStore::signIn(const QString &phone)
{
    for (const auto &u : std::as_const(data().users)) {
        // The texts must match exactly, so a number written another way gets an account of its
        // own.
        if (u.phone == phone)
            return u.id;
    }
    UserRecord user;
    user.id = ServiceStore::newId(u"user"_s);
    user.phone = phone;
    user.mobileNumber = phone;
    return addUser(std::move(user)).id;
}

const UserRecord &AccountStore::ensureUser(const QString &userId, const QString &phone)
{
    if (auto *known = findById(data().users, userId)) {
        // A number that is already known stays; only an empty one is filled, and then mobileNumber
        // is replaced with it.
        if (known->phone.isEmpty() && !phone.isEmpty())
            known->phone = known->mobileNumber = phone;
        return *known;
    }
    UserRecord user;
    user.id = userId;
    user.phone = user.mobileNumber = phone;
    // This account does not count in isRegistered until importSignupProfile sets the flag.
    user.registered = false;
    return addUser(std::move(user));
}

QHash<QString, QString> AccountStore::testPhoneNumbers() const
{
    QHash<QString, QString> numbers;
    for (const auto &u : data().users) {
        // If two users share a number, the later one's code replaces the earlier here, while
        // fixedSmsCode returns the first.
        if (!u.smsCode.isEmpty())
            numbers.insert(u.phone, u.smsCode);
    }
    return numbers;
}

bool AccountStore::isRegistered(const QString &phone) const
{
    const auto &users = data().users;
    return std::any_of(users.cbegin(), users.cend(),
                       [&](const auto &u) { return u.phone == phone && u.registered; });
}

std::optional<QString> AccountStore::fixedSmsCode(const QString &phone) const
{
    for (const auto &u : data().users) {
        if (u.phone == phone && !u.smsCode.isEmpty())
            return u.smsCode;
    }
    return std::nullopt;
}

std::optional<QString> AccountStore::phoneOf(const QString &userId) const
{
    if (const auto *u = findUser(userId))
        return u->phone;
    // No value means an unknown user; a known user without a number gives an empty text.
    return std::nullopt;
}

UserRecord &AccountStore::user(const QString &userId)
{
    if (auto *u = findById(data().users, userId))
        return *u;
    throw ServiceError(404, u"User not found"_s);
}

const UserRecord *AccountStore::findUser(const QString &userId) const
{
    return findById(data().users, userId);
}

const UserRecord *AccountStore::findUserByEmail(const QString &email) const
{
    const QString wanted = normalEmail(email);
    // Without this, an empty address would match the first user who has no e-mail.
    if (wanted.isEmpty())
        return nullptr;
    for (const auto &u : data().users) {
        if (normalEmail(u.email) == wanted)
            return &u;
    }
    return nullptr;
}

UserRecord &AccountStore::addUser(UserRecord user)
{
    if (user.settingsId.isEmpty())
        user.settingsId = ServiceStore::newId(u"setting"_s);
    if (!user.created.isValid())
        user.created = QDateTime::currentDateTimeUtc();
    if (!user.updated.isValid())
        user.updated = user.created;
    if (user.status.isEmpty())
        user.status = u"active"_s;
    if (user.plan.isEmpty())
        user.plan = u"free"_s;
    // An empty object switches all seven modules on; one that names even a single module is kept
    // as it is.
    if (user.modules.isEmpty()) {
        for (const auto &name : {u"cases"_s, u"documents"_s, u"research"_s, u"groups"_s, u"organizations"_s,
                                 u"subscription"_s, u"referral"_s})
            user.modules.insert(name, true);
    }
    data().users.append(std::move(user));
    return data().users.last();
}

const UserRecord &AccountStore::updateSettings(const QString &userId, const QJsonObject &fields)
{
    auto &account = user(userId);
    const auto apply = [&](const QString &key, QString &field, bool lower) {
        // A missing key or a value that is not a text leaves the field alone, but an empty text
        // clears it.
        if (fields.value(key).isString())
            field =
                lower ? normalEmail(fields.value(key).toString()) : fields.value(key).toString().trimmed();
    };
    apply(u"name"_s, account.name, false);
    apply(u"mobile_number"_s, account.mobileNumber, false);
    apply(u"email"_s, account.email, true);
    account.updated = QDateTime::currentDateTimeUtc();
    // Runs after the fields are applied, so that the new address is the one matched.
    service().invitations().bindInvitationsByEmail(account);
    return account;
}

QString AccountStore::sendEmailCode(const QString &scope, const QString &email)
{
    // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits without
    // a leading zero.
    QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    // One code per scope: sending again replaces the earlier one.
    data().emailCodes.insert(scope, {normalEmail(email), code});
    service().print(u"E-mail verification code for "_s + normalEmail(email) + u": "_s + code);
    return code;
}

bool AccountStore::confirmEmailCode(const QString &scope, const QString &email, const QString &code)
{
    auto &codes = data().emailCodes;
    const auto it = codes.constFind(scope);
    // The code must be confirmed with the address it was sent to. A failed attempt keeps it; a
    // successful one erases it, so it works once.
    if (it == codes.cend() || it->first != normalEmail(email) || it->second != code.trimmed())
        return false;
    codes.erase(it);
    return true;
}

std::optional<QString> AccountStore::emailCode(const QString &email) const
{
    // Looks through the values because the key is the scope, and leaves the code in place.
    for (const auto &[address, code] : data().emailCodes) {
        if (address == normalEmail(email))
            return code;
    }
    return std::nullopt;
}

void AccountStore::recordUsageEvent(UsageEvent event) { data().usageEvents.append(std::move(event)); }

} // namespace vesparo::local
