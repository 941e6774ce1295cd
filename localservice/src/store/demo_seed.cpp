/*
 * Builds the demo data as one JSON object and loads it into a store. demoSeed() joins the
 * accounts, teams and cases written here with the documents, reports, templates, conversations,
 * usage and referrals that other functions supply. The parts refer to each other by text ids, so a
 * user, organization or group id must be spelled alike wherever it appears. Between them the cases
 * cover the ways of sharing: directly with a user, through a group, and by invitations still
 * waiting for an answer.
 */
#include "store/demo_seed.h"

#include "store/demo_referrer.h"
#include "store/demo_seed_parts.h"
#include "store/seed_loader.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// One level for each of the three features, in the order document, report, contact; the seed uses
// "none", "read" and "write". All three parameters are texts, so a swapped pair compiles without
// complaint.
QJsonObject access(const QString &document, const QString &report, const QString &contact)
{
    return {{u"document"_s, document}, {u"report"_s, report}, {u"contact"_s, contact}};
}

QJsonObject contact(const QString &first, const QString &last, const QJsonObject &more = {})
{
    QJsonObject c{{u"first_name"_s, first}, {u"last_name"_s, last}};
    // insert() replaces an existing key, so a name given in `more` would win over the first two
    // arguments.
    for (auto it = more.begin(); it != more.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

// The id joins team and user, for instance "org-demo-user-demo". It is therefore the same on every
// run and unique as long as a user appears once per team.
QJsonObject member(const QString &teamId, const QString &userId, const QString &role)
{
    return {{u"id"_s, QString(teamId + u'-' + userId)},
            {u"user_id"_s, userId},
            {u"role"_s, role},
            {u"status"_s, u"active"_s}};
}

// An invitation of an account that waits for its answer.
QJsonObject pendingMember(const QString &teamId, const QString &userId, int daysLeft)
{
    // The id is formed as in member(), so a user must not be listed as both active and pending in
    // one team. The time left is a number of days, where the cases below use fixed dates.
    return {{u"id"_s, QString(teamId + u'-' + userId)},
            {u"user_id"_s, userId},
            {u"role"_s, u"member"_s},
            {u"status"_s, u"pending"_s},
            {u"expires_in_days"_s, daysLeft}};
}

// A user or a case with its documents and, for a case, its reports.
QJsonObject withParts(QJsonObject holder)
{
    const QString id = holder.value(u"id"_s).toString();
    // Empty lists are left out, so a holder without documents has no "files" or "folders" key at
    // all.
    const auto add = [&](const QString &key, const QJsonArray &list) {
        if (!list.isEmpty())
            holder.insert(key, list);
    };
    const QJsonObject documents = demoDocuments(id);
    add(u"files"_s, documents.value(u"files"_s).toArray());
    add(u"folders"_s, documents.value(u"folders"_s).toArray());
    // The "owner_id" key is what tells a case from a user. A case built without it would lose its
    // reports without any error.
    if (holder.contains(u"owner_id"_s))
        add(u"reports"_s, demoReports(id));
    // `holder` was taken by value, so the caller's object stays unchanged and the extended copy
    // goes back.
    return holder;
}

} // namespace

// The extern declaration in the included header gives this constant external linkage; a const at
// namespace scope would otherwise be private to this file.
const QString kLongOrganizationName =
    u"Northwest Medical Record Review Partners of the Pacific Coast and Mountain States LLP"_s;

// The account is built on the first call and lives until the program ends, so callers may keep the
// reference. The seed and other callers read the same values from here. Its five fields are all
// texts filled by position, so their order has to follow the struct.
const SeedAccount &demoAccount()
{
    static const SeedAccount account{u"user-demo"_s, u"+15555550100"_s, u"123456"_s, u"Dana Whitfield"_s,
                                     u"dana@demo.vesparo.test"_s};
    return account;
}

// The other side of the demo user's sharing: this account owns three of the six cases and takes
// part in teams with the demo user. It has only some of the modules turned on.
const SeedAccount &secondAccount()
{
    static const SeedAccount account{u"user-second"_s, u"+15555550101"_s, u"654321"_s, u"Sam Ortega"_s,
                                     u"sam@demo.vesparo.test"_s};
    return account;
}

// Kept apart from the other two accounts: it shares no organization, group or case with them, so
// changes to its data do not alter what they see.
const SeedAccount &referrerAccount()
{
    static const SeedAccount account{u"user-referrer"_s, u"+15555550102"_s, u"246810"_s, u"Riley Harper"_s,
                                     u"riley@demo.vesparo.test"_s};
    return account;
}

// Both tokens are used again in the seed below, one for the invitation to a group and one for a
// shared case. Reading them from here keeps the seed and its callers in step.
const DemoInvitationTokens &demoInvitationTokens()
{
    static const DemoInvitationTokens tokens{u"demo-invite-litigation"_s, u"demo-invite-kim"_s};
    return tokens;
}

// Works without a store and builds a new object on each call, so the data can be inspected or
// changed before it is applied.
QJsonObject demoSeed()
{
    const auto &demo = demoAccount();
    const auto &second = secondAccount();
    const auto &referrer = referrerAccount();
    // The three users differ in account, modules and practice area; plan, firm and the remaining
    // profile answers are the same for all. The profile repeats name, email and phone from the
    // account so that the two agree.
    const auto user = [](const SeedAccount &a, const QJsonObject &modules, const QString &practicing) {
        const QJsonObject profile{{u"id"_s, QString(u"profile-"_s + a.userId)},
                                  {u"user_name"_s, a.name},
                                  {u"practicing"_s, practicing},
                                  {u"volume"_s, u"10_50"_s},
                                  {u"referrer"_s, u"word_of_mouth"_s},
                                  {u"firm_name"_s, u"Whitfield & Ortega LLP"_s},
                                  {u"email"_s, a.email},
                                  {u"mobile"_s, a.phone}};
        // A user has no "owner_id", so withParts adds files and folders here but no reports.
        return withParts(QJsonObject{{u"id"_s, a.userId},
                                     {u"phone"_s, a.phone},
                                     {u"sms_code"_s, a.smsCode},
                                     {u"name"_s, a.name},
                                     {u"email"_s, a.email},
                                     {u"plan"_s, u"pro"_s},
                                     {u"modules"_s, modules},
                                     {u"profile"_s, profile}});
    };
    // Modules that are turned off are listed with false in the set below, so both sets name the
    // same seven keys. A new module belongs in both.
    const QJsonObject everyModule{{u"cases"_s, true},   {u"documents"_s, true},     {u"research"_s, true},
                                  {u"groups"_s, true},  {u"organizations"_s, true}, {u"subscription"_s, true},
                                  {u"referral"_s, true}};
    // Cases, documents and research stay on and the other four are off, although this user is a
    // member of organizations and groups in the data below.
    const QJsonObject someModules{
        {u"cases"_s, true},          {u"documents"_s, true},     {u"research"_s, true}, {u"groups"_s, false},
        {u"organizations"_s, false}, {u"subscription"_s, false}, {u"referral"_s, false}};

    const QJsonArray users{
        user(demo, everyModule, u"legal"_s),
        user(second, someModules, u"medical"_s),
        user(referrer, everyModule, u"legal"_s),
    };
    // The available credits are what creating a report draws on: with 250 in the first
    // organization, a report costing 2 leaves 248. The demo user owns the first and has an open
    // invitation to the second. The referrer is owner in one of the last two and plain member in
    // the other, so both roles occur.
    const QJsonArray organizations{
        QJsonObject{{u"id"_s, u"org-demo"_s},
                    {u"name"_s, u"Whitfield & Ortega LLP"_s},
                    {u"available_credits"_s, 250},
                    {u"monthly_credits"_s, 500},
                    {u"members"_s, QJsonArray{member(u"org-demo"_s, demo.userId, u"owner"_s),
                                              member(u"org-demo"_s, second.userId, u"member"_s)}}},
        QJsonObject{{u"id"_s, u"org-harbor"_s},
                    {u"name"_s, u"Harbor Medical Review"_s},
                    {u"available_credits"_s, 120},
                    {u"monthly_credits"_s, 200},
                    {u"members"_s, QJsonArray{member(u"org-harbor"_s, second.userId, u"owner"_s),
                                              pendingMember(u"org-harbor"_s, demo.userId, 14)}}},
        // The referrer's two organizations, one with a name too long for a narrow window.
        QJsonObject{{u"id"_s, u"org-northwest"_s},
                    {u"name"_s, kLongOrganizationName},
                    {u"available_credits"_s, 80},
                    {u"monthly_credits"_s, 100},
                    {u"members"_s, QJsonArray{member(u"org-northwest"_s, referrer.userId, u"owner"_s)}}},
        QJsonObject{{u"id"_s, u"org-riverside"_s},
                    {u"name"_s, u"Riverside Legal"_s},
                    {u"available_credits"_s, 40},
                    {u"monthly_credits"_s, 50},
                    {u"members"_s, QJsonArray{member(u"org-riverside"_s, referrer.userId, u"member"_s)}}}};
    // The first group holds an invitation known only by email and token, with no user id, as for a
    // person without an account. In the last one the demo user has been invited but has not
    // answered, so it must not count as a source of access yet. The middle group has the demo user
    // as an active member, which one of the shared cases below relies on.
    const QJsonArray groups{
        QJsonObject{{u"id"_s, u"group-litigation"_s},
                    {u"name"_s, u"Litigation Team"_s},
                    {u"members"_s, QJsonArray{member(u"group-litigation"_s, demo.userId, u"owner"_s),
                                              member(u"group-litigation"_s, second.userId, u"member"_s),
                                              QJsonObject{{u"email"_s, u"paralegal@demo.vesparo.test"_s},
                                                          {u"role"_s, u"member"_s},
                                                          {u"status"_s, u"pending"_s},
                                                          {u"token"_s, demoInvitationTokens().group}}}}},
        QJsonObject{{u"id"_s, u"group-medical"_s},
                    {u"name"_s, u"Medical Reviewers"_s},
                    {u"members"_s, QJsonArray{member(u"group-medical"_s, second.userId, u"owner"_s),
                                              member(u"group-medical"_s, demo.userId, u"member"_s)}}},
        QJsonObject{{u"id"_s, u"group-experts"_s},
                    {u"name"_s, u"Expert Witnesses"_s},
                    {u"members"_s, QJsonArray{member(u"group-experts"_s, second.userId, u"owner"_s),
                                              pendingMember(u"group-experts"_s, demo.userId, 5)}}},
    };

    // The most complete case: a filled contact sheet, a named spouse and a separate update time.
    // It is shared directly with the second user, who may read all three features but change none.
    // Its organization is the first one above, whose credits pay for new reports.
    const QJsonObject carter{
        {u"id"_s, u"case-carter"_s},
        {u"name"_s, u"John Carter"_s},
        {u"owner_id"_s, demo.userId},
        {u"organization_id"_s, u"org-demo"_s},
        {u"date_created"_s, u"2024-02-05T14:30:00.000Z"_s},
        {u"date_updated"_s, u"2024-05-28T10:05:00.000Z"_s},
        {u"contact"_s, contact(u"John"_s, u"Carter"_s,
                               {{u"date_of_birth"_s, u"1968-03-14T00:00:00.000"_s},
                                {u"gender"_s, u"male"_s},
                                {u"address1"_s, u"42 Elm Street"_s},
                                {u"address_city"_s, u"Springfield"_s},
                                {u"address_state"_s, u"IL"_s},
                                {u"address_zip_code"_s, u"62701"_s},
                                {u"address_country"_s, u"United States"_s},
                                {u"mobile_number"_s, u"+12175550142"_s},
                                {u"email"_s, u"john.carter@example.com"_s},
                                {u"married_status"_s, u"married"_s},
                                {u"married_date"_s, u"1994-06-18T00:00:00.000"_s}})},
        {u"contact_spouse"_s, contact(u"Mary"_s, u"Carter"_s)},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-carter-sam"_s},
                                             {u"user_id"_s, second.userId},
                                             {u"access"_s, access(u"read"_s, u"read"_s, u"read"_s)}}}},
    };
    // Shared with a group and not with a person: the second user gets in as an active member of
    // that group, with write access to reports and none to the contact. Removing that membership
    // from the groups above would also end this access. The spouse is an object with two empty
    // names, so the key is present even though nobody is entered.
    const QJsonObject lopez{
        {u"id"_s, u"case-lopez"_s},
        {u"name"_s, u"Maria Lopez"_s},
        {u"owner_id"_s, demo.userId},
        {u"organization_id"_s, u"org-demo"_s},
        {u"date_created"_s, u"2024-03-11T09:00:00.000Z"_s},
        {u"contact"_s, contact(u"Maria"_s, u"Lopez"_s, {{u"date_of_birth"_s, u"1979-11-02T00:00:00.000"_s}})},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-lopez-litigation"_s},
                                             {u"group_id"_s, u"group-litigation"_s},
                                             {u"access"_s, access(u"read"_s, u"write"_s, u"none"_s)}}}},
    };
    // Has no "organization_id", unlike the two cases before it; creating a report needs an
    // organization with credits and answers 402 when none is found. The share is pending and
    // addressed to an email with a token, so it names no user id. The same address is invited to
    // the first group, under a different token.
    const QJsonObject kim{
        {u"id"_s, u"case-kim"_s},
        {u"name"_s, u"Alex Kim"_s},
        {u"owner_id"_s, demo.userId},
        {u"date_created"_s, u"2024-04-22T16:45:00.000Z"_s},
        {u"contact"_s, contact(u"Alex"_s, u"Kim"_s)},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-kim-paralegal"_s},
                                             {u"email"_s, u"paralegal@demo.vesparo.test"_s},
                                             {u"status"_s, u"pending"_s},
                                             {u"token"_s, demoInvitationTokens().caseShare},
                                             {u"access"_s, access(u"read"_s, u"read"_s, u"read"_s)}}}},
    };
    // Owned by the second user, so here the demo user is the guest. The grant allows changing
    // documents but only reading reports, which is below the "write" level that createReport asks
    // for, and it hides the contact. The case still belongs to the first organization, where both
    // users are members.
    const QJsonObject stone{
        {u"id"_s, u"case-stone"_s},
        {u"name"_s, u"Emma Stone"_s},
        {u"owner_id"_s, second.userId},
        {u"organization_id"_s, u"org-demo"_s},
        {u"date_created"_s, u"2024-01-19T11:10:00.000Z"_s},
        {u"date_updated"_s, u"2024-06-12T15:20:00.000Z"_s},
        {u"contact"_s, contact(u"Emma"_s, u"Stone"_s, {{u"date_of_birth"_s, u"1985-07-30T00:00:00.000"_s}})},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-stone-dana"_s},
                                             {u"user_id"_s, demo.userId},
                                             {u"access"_s, access(u"write"_s, u"read"_s, u"none"_s)}}}},
    };
    // Reaches the demo user through the group in which that user is an active member. The levels
    // are unusual on purpose of contrast: contact can be changed, documents read, and reports not
    // opened at all.
    const QJsonObject patel{
        {u"id"_s, u"case-patel"_s},
        {u"name"_s, u"Noah Patel"_s},
        {u"owner_id"_s, second.userId},
        {u"date_created"_s, u"2024-05-03T08:25:00.000Z"_s},
        {u"contact"_s, contact(u"Noah"_s, u"Patel"_s)},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-patel-medical"_s},
                                             {u"group_id"_s, u"group-medical"_s},
                                             {u"access"_s, access(u"read"_s, u"none"_s, u"write"_s)}}}},
    };
    // A pending share for an existing account, so it carries a user id and a number of days where
    // the email share above carries an address and a token. Until it is accepted, the demo user
    // holds only the invitation.
    const QJsonObject nguyen{
        {u"id"_s, u"case-nguyen"_s},
        {u"name"_s, u"Linh Nguyen"_s},
        {u"owner_id"_s, second.userId},
        {u"date_created"_s, u"2024-05-20T13:00:00.000Z"_s},
        {u"contact"_s, contact(u"Linh"_s, u"Nguyen"_s)},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-nguyen-dana"_s},
                                             {u"user_id"_s, demo.userId},
                                             {u"status"_s, u"pending"_s},
                                             {u"expires_in_days"_s, 9},
                                             {u"access"_s, access(u"read"_s, u"read"_s, u"read"_s)}}}},
    };

    // The cases pass through withParts here, which looks up their documents and reports by case
    // id; a case added above appears only once it is also listed here. The templates receive the
    // ids of the first two users, so the referrer is not handed to them.
    return {{u"users"_s, users},
            {u"organizations"_s, organizations},
            {u"groups"_s, groups},
            {u"cases"_s, QJsonArray{withParts(carter), withParts(lopez), withParts(kim), withParts(stone),
                                    withParts(patel), withParts(nguyen)}},
            {u"templates"_s, demoTemplates(demo.userId, secondAccount().userId)},
            {u"conversations"_s, demoConversations()},
            {u"usage"_s, demoUsage()},
            {u"referrals"_s, demoReferrals()}};
}

// Building the data and applying it are separate steps, so demoSeed() can also be used without a
// store.
void seedDemo(ServiceStore &store) { applySeed(store, demoSeed()); }

} // namespace vesparo::local
