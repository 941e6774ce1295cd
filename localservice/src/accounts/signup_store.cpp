/*
 * Stores sign-up profiles as free-form JSON fields beside an id and copies them into accounts. An
 * import marks the profile with the user's id, fills the account, binds invitations by e-mail and
 * may create the user's firm with its starting credits. The profile stays in the store afterwards.
 */
#include "accounts/signup_store.h"

#include "accounts/account_store.h"
#include "billing/billing_store.h"
#include "store/service_store.h"
#include "store/store_support.h"
#include "teams/invitation_store.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

SignupProfileRecord &SignupStore::signupProfile(const QString &profileId)
{
    if (auto *p = findById(data().signupProfiles, profileId))
        return *p;
    throw ServiceError(404, u"Sign-up profile not found"_s);
}

SignupProfileRecord &SignupStore::saveSignupProfile(const QString &profileId, const QJsonObject &fields)
{
    SignupProfileRecord *profile = nullptr;
    if (profileId.isEmpty()) {
        data().signupProfiles.append({ServiceStore::newId(u"profile"_s), {}});
        profile = &data().signupProfiles.last();
    } else {
        // An unknown id throws 404 here instead of creating a profile under it.
        profile = &signupProfile(profileId);
    }
    // This merges: keys that `fields` does not hold keep their stored values.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() != u"id")
            profile->fields.insert(it.key(), it.value());
    }
    // Together with the skip above, this keeps the field equal to the record's id, whatever the
    // caller sent.
    profile->fields.insert(u"id"_s, profile->id);
    return *profile;
}

QJsonObject SignupStore::importSignupProfile(const QString &userId, const QString &profileId)
{
    // Both lookups come before the first change, so an unknown profile or user throws with nothing
    // modified.
    auto &profile = signupProfile(profileId);
    auto &account = service().accounts().user(userId);
    profile.fields.insert(u"user_id"_s, userId);
    account.profileId = profileId;
    account.registered = true;
    // A missing key, a null and a number all read as an empty text.
    const auto text = [&](const char16_t *key) { return profile.fields.value(QStringView(key)).toString(); };
    if (!text(u"user_name").isEmpty())
        account.name = text(u"user_name");
    // The account's own e-mail wins over the profile's, unlike the name above; the referrer and
    // visitor values below are overwritten even with empty texts.
    if (account.email.isEmpty())
        account.email = normalEmail(text(u"email"));
    account.referrer = text(u"referrer");
    account.websiteVisitorId = text(u"website_visitor_id");
    account.websiteVisitorIp = text(u"website_visitor_ip");
    if (account.phone.isEmpty())
        account.phone = account.mobileNumber = text(u"mobile");
    account.updated = QDateTime::currentDateTimeUtc();
    // The copy stays valid even if the user list changes during the call.
    const UserRecord snapshot = account;
    service().invitations().bindInvitationsByEmail(snapshot);

    QJsonValue organizationId, organizationName;
    const QString firm = text(u"firm_name");
    auto &teams = service().teams();
    // Without a firm name, or with an active organization already, no team is made, no credits are
    // set and both values stay null in the answer.
    if (!firm.isEmpty() && teams.activeMemberships(userId, TeamKind::Organization).isEmpty()) {
        organizationId = teams.upsertTeam(userId, TeamKind::Organization, {}, firm);
        organizationName = firm;
        // A new firm gets the credits of its free first report.
        service().billing().account(organizationId.toString()).availableCredits = kFirstReportCredits;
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

} // namespace vesparo::local
