/*
 * Turns one JSON object of the seed into a stored user, optionally with a sign-up profile, and
 * then passes the same object on for that user's documents.
 */
#include "accounts/account_store.h"
#include "store/seed_reader.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readUserSeed(SeedReader &seed, const QJsonObject &o)
{
    UserRecord user;
    user.id = seed.idOr(o, u"user"_s);
    user.phone = seed.text(o, u"phone"_s);
    if (user.phone.isEmpty())
        seed.fail(u"user "_s + user.id + u": a phone number is required"_s);
    user.mobileNumber = user.phone;
    user.smsCode = seed.text(o, u"sms_code"_s);
    user.name = seed.text(o, u"name"_s);
    user.email = seed.text(o, u"email"_s).toLower();
    user.plan = seed.text(o, u"plan"_s);
    user.modules = o.value(u"modules"_s).toObject();
    if (o.value(u"profile"_s).isObject()) {
        auto fields = o.value(u"profile"_s).toObject();
        const QString profileId = seed.idOr(fields, u"profile"_s);
        // The ids are written into the fields too, over whatever the seed gave there.
        fields.insert(u"id"_s, profileId);
        fields.insert(u"user_id"_s, user.id);
        seed.data().signupProfiles.append({profileId, fields});
        user.profileId = profileId;
    }
    // The id comes from the stored record, since `user` has been moved from.
    const QString id = seed.store().accounts().addUser(std::move(user)).id;
    readDocumentSeed(seed, o, id, id, {}, seed.now());
}

} // namespace vesparo::local
