/*
 * Checks the account routes of the local service: phone validation, sign-up profiles, settings,
 * email change and usage events. A table of requests with their expected status and reply keys
 * feeds the parameterized RestEndpoints suite, while the RestApiTest cases follow one behaviour
 * through several requests. Those cases compare the JSON replies with each other and with store,
 * the state that the service and the test share. For a new user the order matters: the user and
 * the sign-up profile must both exist before the import, whose path carries both ids.
 */
#include "rest_api_fixture.h"

#include "accounts/account_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

// Each row gives method, path, body, expected status and the keys looked for in the reply. The two
// rows ending in true are routes that tests below also call with an empty token. A wrong
// verification code still answers 200 here, so a refusal has to be read from the body and not from
// the HTTP status.
const EndpointRow kAccountsEndpoints[] = {
    {"GET", "users/validate/+15555550100", "", 200, {"valid"}, true},
    {"POST",
     "signup/profile",
     R"({"id":null,"user_name":"Lee"})",
     200,
     {"status", "profile", "profile_id"},
     true},
    {"GET", "signup/profile/profile-user-demo", "", 200, {"profile", "profile_id"}},
    {"POST", "signup/profile/profile-user-demo", R"({"volume":"0_10"})", 200, {"profile"}},
    {"POST",
     "signup/profile/profile-user-demo/email/verification",
     R"({"new_email":"lee@x.test"})",
     200,
     {"message"}},
    {"POST",
     "signup/profile/profile-user-demo/email/verification/confirm",
     R"({"new_email":"lee@x.test","verification_code":"1"})",
     200,
     {"status", "error"}},
    {"POST",
     "signup/users/user-demo/profile/profile-user-demo/import",
     "{}",
     200,
     {"status", "user_id", "profile_id", "organization_id", "organization_name", "case_id", "folder_id"}},
    {"POST",
     "api/v1/track/event",
     R"({"event":"vs_user_app-page_viewed","origin":"windows-desktop","path":"/"})",
     200,
     {"ok", "data"}},
    {"POST",
     "users/user-demo/email/verification/confirm",
     R"({"new_email":"a@b.test","verification_code":"0"})",
     200,
     {"status"}},
    {"POST", "users/user-demo/email/verification", R"({"new_email":"dana2@demo.test"})", 200, {"message"}},
    {"POST",
     "users/user-demo/settings",
     R"({"owner_id":"user-demo","name":"Dana W","email":"d@x.test"})",
     200,
     {"setting"}},
    {"GET", "users/user-demo/modules", "", 200, {"modules"}},
    {"GET", "users/user-demo/profile", "", 200, {"status", "profile", "profile_id"}},
    {"GET", "users/user-demo/setting", "", 200, {"setting"}},
};

// Every row becomes a test of its own, so a new route needs just a new row. With no name generator
// given, GoogleTest names the tests by row index, and inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Accounts, RestEndpoints, ::testing::ValuesIn(kAccountsEndpoints));

// The table must run before the sign-in below it: +15555550199 is expected to be unknown in the
// loop and valid afterwards.
TEST_F(RestApiTest, ValidatesPhoneNumbersAgainstTheRegisteredUsers)
{
    const struct {
        const char *encoded;
        bool valid;
    } rows[] = {
        {"+15555550100", true},
        {"%2B15555550101", true}, // the segment is decoded
        {"+15555550199", false},
        {"+1-5555550100", false}, // another text is another number
    };
    for (const auto &row : rows) {
        // The segment goes into the path as written, so %2B reaches the service still encoded and
        // must be decoded there to match the stored number.
        const auto reply = get(u"users/validate/"_s + QString::fromUtf8(row.encoded), {});
        EXPECT_EQ(reply.json[u"valid"_s].toBool(), row.valid) << row.encoded;
    }
    // Signing in directly at the store registers the number, and a second sign-in returns the same
    // user id instead of making another user.
    const QString uid = store.accounts().signIn(u"+15555550199"_s);
    EXPECT_EQ(store.accounts().signIn(u"+15555550199"_s), uid);
    EXPECT_TRUE(get(u"users/validate/+15555550199"_s, {}).json[u"valid"_s].toBool());
}

// Covers a user the store has not seen, known just from the claims of a token. The number turns
// valid at the import and not at the first request, so the two validate calls must stay on either
// side of it.
TEST_F(RestApiTest, MeetsAUserFirstSignedInByTheIdentityServiceWithItsNumber)
{
    const QByteArray token =
        "Bearer " + jwt({{u"user_id"_s, u"fresh-user"_s}, {u"phone_number"_s, u"+15555550133"_s}});
    // This first request with the token is what brings the user into being, with the phone number
    // taken from the claim.
    const QJsonValue setting = get(u"users/fresh-user/setting"_s, token).json[u"setting"_s];
    EXPECT_EQ(setting[u"owner_id"_s].toString(), u"fresh-user"_s);
    EXPECT_EQ(setting[u"mobile_number"_s].toString(), u"+15555550133"_s);
    // Signed in is not signed up: the number counts as registered once a sign-up profile is imported.
    EXPECT_FALSE(get(u"users/validate/+15555550133"_s, {}).json[u"valid"_s].toBool());
    // The profile is created with an empty token and belongs to nobody yet; the import below ties
    // it to the user in the path.
    const QString profileId = send("POST", u"signup/profile"_s, R"({"user_name":"Fresh User"})", {})
                                  .json[u"profile_id"_s]
                                  .toString();
    EXPECT_EQ(send("POST", u"signup/users/fresh-user/profile/"_s + profileId + u"/import"_s, "{}", token)
                  .json[u"user_id"_s]
                  .toString(),
              u"fresh-user"_s);
    EXPECT_TRUE(get(u"users/validate/+15555550133"_s, {}).json[u"valid"_s].toBool());
    EXPECT_EQ(store.accounts().testPhoneNumbers().value(demoAccount().phone), demoAccount().smsCode);
}

TEST_F(RestApiTest, WritesSettingsAtSettingsAndReadsThemAtSetting)
{
    // The optional fields are sent as explicit nulls, which the route must accept like missing
    // ones.
    const auto written = send("POST", u"users/user-demo/settings"_s,
                              R"({"owner_id":"user-demo","name":"Dana Q","mobile_number":"+15555550100",)"
                              R"("email":"dana.q@demo.test","referrer":null,"website_visitor_id":null,)"
                              R"("website_visitor_ip":null})");
    EXPECT_EQ(written.json[u"setting"_s][u"name"_s].toString(), u"Dana Q"_s);

    // A second request proves that the change was stored and not merely echoed in the reply to the
    // write.
    const QJsonValue setting = get(u"users/user-demo/setting"_s).json[u"setting"_s];
    EXPECT_EQ(setting[u"name"_s].toString(), u"Dana Q"_s);
    EXPECT_EQ(setting[u"email"_s].toString(), u"dana.q@demo.test"_s);
    EXPECT_EQ(setting[u"owner_id"_s].toString(), u"user-demo"_s);
    EXPECT_TRUE(setting[u"date_updated"_s].toString().endsWith(u'Z'));
}

TEST_F(RestApiTest, ChangesTheEmailWithTheCodeItMailed)
{
    EXPECT_EQ(
        send("POST", u"users/user-demo/email/verification"_s, R"({"new_email":"sam@demo.vesparo.test"})")
            .json[u"status"_s]
            .toString(),
        u"failed"_s); // the second user's address

    send("POST", u"users/user-demo/email/verification"_s, R"({"new_email":"new@demo.test"})");
    // The code is made at run time, so the test takes it from the store under the new address; the
    // console's last message must carry the same code.
    const auto code = store.accounts().emailCode(u"new@demo.test"_s);
    // An assertion and not an expectation, because the code is dereferenced right below.
    ASSERT_TRUE(code);
    EXPECT_TRUE(console.last().contains(*code));

    // A wrong try must not use up the pending code, since the right one is sent after it and has
    // to work.
    const auto wrong = send("POST", u"users/user-demo/email/verification/confirm"_s,
                            R"({"new_email":"new@demo.test","verification_code":"x"})");
    EXPECT_EQ(wrong.json[u"status"_s].toString(), u"failed"_s);
    const auto right =
        send("POST", u"users/user-demo/email/verification/confirm"_s,
             QJsonDocument(QJsonObject{{u"new_email"_s, u"new@demo.test"_s}, {u"verification_code"_s, *code}})
                 .toJson());
    // Success is told by the absence of status; a refusal carries "failed" there.
    EXPECT_FALSE(right.json.contains(u"status"_s));
    EXPECT_EQ(get(u"users/user-demo/setting"_s).json[u"setting"_s][u"email"_s].toString(),
              u"new@demo.test"_s);
}

// Follows the sign-up data to where it ends up: firm_name becomes the organization's name,
// practicing stays in the profile, and the importing user becomes the owner of the one
// organization created.
TEST_F(RestApiTest, ImportsASignupProfileIntoANewAccountWithItsOrganization)
{
    const QString uid = store.accounts().signIn(u"+15555550177"_s);
    const auto created =
        send("POST", u"signup/profile"_s,
             R"({"id":null,"user_name":"Kai Berg","practicing":"legal","firm_name":"Berg Law"})", {});
    const QString profileId = created.json[u"profile_id"_s].toString();
    EXPECT_EQ(created.json[u"profile"_s][u"user_name"_s].toString(), u"Kai Berg"_s);
    EXPECT_TRUE(created.json[u"profile"_s].toObject().contains(u"case_last_name"_s)); // all 17 keys

    const auto imported =
        send("POST", u"signup/users/"_s + uid + u"/profile/"_s + profileId + u"/import"_s, "{}", bearer(uid));
    EXPECT_EQ(imported.json[u"user_id"_s].toString(), uid);
    EXPECT_EQ(imported.json[u"organization_name"_s].toString(), u"Berg Law"_s);
    EXPECT_EQ(
        get(u"users/"_s + uid + u"/profile"_s, bearer(uid)).json[u"profile"_s][u"practicing"_s].toString(),
        u"legal"_s);
    const auto orgs =
        get(u"users/"_s + uid + u"/organizations"_s, bearer(uid)).json[u"organizations"_s].toArray();
    ASSERT_EQ(orgs.size(), 1);
    EXPECT_EQ(orgs[0][u"user_role"_s].toString(), u"owner"_s);
}

// The body names no user, so the recorded userId has to come from the token that send uses by
// default, the demo account's.
TEST_F(RestApiTest, RecordsUsageEventsForTests)
{
    send(
        "POST", u"api/v1/track/event"_s,
        R"({"event":"vs_user_case_created","origin":"windows-desktop","path":"/home/cases","data":{"n":[1,2]}})");
    // Exactly one event is expected, which also guards the first() call on the next line against
    // an empty list.
    ASSERT_EQ(store.data().usageEvents.size(), 1);
    const auto &event = store.data().usageEvents.first();
    EXPECT_EQ(event.userId, demoAccount().userId);
    EXPECT_EQ(event.event, u"vs_user_case_created"_s);
    EXPECT_EQ(event.path, u"/home/cases"_s);
    // The nested data is kept as JSON: the array [1,2] comes back with its two elements.
    EXPECT_EQ(event.data[u"n"_s].toArray().size(), 2);
}

} // namespace
} // namespace vesparo::test::local_rest
