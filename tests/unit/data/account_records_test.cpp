/*
 * Pins the JSON and text forms of the account records: signup profile, email verification,
 * settings, modules, share links and usage events. Replies go from JSON text through `obj` and
 * `fromMap` into a record, and requests go out through `toJson`, whose result is compared as exact
 * text, key order included. Further tests cover absent keys, wrong types and the masking of codes
 * and tokens in `toString`. The shared helpers take tables that pair a record type with its JSON.
 */
#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/request/acquire_email_request/acquire_email_request.h"
#include "data/models/request/record_user_event_request/record_user_event_request.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/update_user_settings_request/update_user_settings_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"

#include "record_test_support.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

// Used alone and inside a reply, with each key holding a value so that a lost one shows. Adjacent
// literals join without a separator, so the comma between two keys has to stand inside one of
// them.
constexpr const char *kProfile =
    R"({"id":"p1","user_id":"u1","behalf":"self","website_visitor_id":"v1","website_visitor_ip":"10.0.0.1",)"
    R"("practicing":"legal","practice_area":"pi","volume":"10_50","referrer":"word_of_mouth",)"
    R"("firm_name":"Doe LLP",)"
    R"("user_name":"Jane Doe","firm_role":"partner","email":"jane@doe.law","mobile":"+15551234567",)"
    R"("goal":"speed",)"
    R"("case_first_name":"John","case_last_name":"Roe"})";

TEST(AccountRecords, FullRepliesRoundTripInWireOrder)
{
    using test::rewrite;
    // `constData()` below points into this array, so it has to stay alive and unchanged until the
    // round trip call returns.
    const QByteArray profileReply =
        R"({"status":"ok","profile":)" + QByteArray(kProfile) + R"(,"profile_id":"p1"})";
    // The two dates in the settings differ in form: one has milliseconds and a `Z`, the other
    // neither. Both must come back as spelled, which rules out writing them in one common format.
    // The nulls check that an absent value is written as a null key and not dropped.
    test::expectRoundTrips({
        {rewrite<CheckPhoneNumberValidResponse>, R"({"valid":true})"},
        {rewrite<GetSignupProfileResponse>, profileReply.constData()},
        {rewrite<SignupProfilePayload>, kProfile},
        {rewrite<ImportUserProfileResponse>,
         R"({"status":"ok","user_id":"u1","profile_id":"p1","organization_id":"o1",)"
         R"("organization_name":"Doe LLP",)"
         R"("case_id":"c1","case_name":"John Roe","folder_id":"f1","folder_name":"My Folder"})"},
        {rewrite<GetUserSettingsResponse>,
         R"({"setting":{"id":"s1","name":"Jane","mobile_number":"+15551234567","email":"jane@doe.law",)"
         R"("owner_id":"u1","plan":"pro","referrer":null,"website_visitor_id":null,)"
         R"("website_visitor_ip":null,)"
         R"("status":"active","date_created":"2024-01-31T23:00:00.000Z",)"
         R"("date_updated":"2024-02-01T08:00:00"}})"},
        {rewrite<GetUserModulesResponse>,
         R"({"modules":{"cases":true,"documents":true,"research":false,"groups":true,"organizations":true,)"
         R"("subscription":false,"referral":true}})"},
        {rewrite<GetShareLinkInfoByTokenResponse>,
         R"({"id":"l1","owner_id":"u2","entity_type":"org","entity_id":"o1","entity_name":"Doe LLP",)"
         R"("email":"new@doe.law"})"},
        {rewrite<UpdateUserSettingsRequest>,
         R"({"owner_id":"u1","name":"Jane","mobile_number":"+15551234567","email":"jane@doe.law",)"
         R"("referrer":null,"website_visitor_id":null,"website_visitor_ip":null})"},
    });
}

TEST(AccountRecords, RequestsWriteEveryKeyAndLowerCaseAddresses)
{
    // A record with nothing set still writes its whole list of keys, in the same order as
    // `kProfile`, each with null.
    EXPECT_EQ(SignupProfilePayload{}.toJson(),
              R"({"id":null,"user_id":null,"behalf":null,"website_visitor_id":null,)"
              R"("website_visitor_ip":null,)"
              R"("practicing":null,"practice_area":null,"volume":null,"referrer":null,"firm_name":null,)"
              R"("user_name":null,"firm_role":null,"email":null,"mobile":null,"goal":null,)"
              R"("case_first_name":null,)"
              R"("case_last_name":null})");
    EXPECT_EQ((SendEmailVerificationCodeRequest{u"Jane@Doe.LAW"_s}.toJson()),
              R"({"new_email":"jane@doe.law"})");
    // Just the address is lowered. The code keeps its case, as `aB12cD` shows, because changing it
    // would send a different code.
    EXPECT_EQ((VerifyEmailRequest{u"Jane@Doe.LAW"_s, u"aB12cD"_s}.toJson()),
              R"({"new_email":"jane@doe.law","verification_code":"aB12cD"})");
    // The four values given fill the leading members; the three left out stay absent and are
    // written as null.
    EXPECT_EQ((UpdateUserSettingsRequest{u"u1"_s, u"Jane"_s, u"+15551234567"_s, u"Jane@Doe.LAW"_s}.toJson()),
              R"({"owner_id":"u1","name":"Jane","mobile_number":"+15551234567","email":"jane@doe.law",)"
              R"("referrer":null,"website_visitor_id":null,"website_visitor_ip":null})");
    EXPECT_EQ((AcquireEmailRequest{u"tok-1"_s}.toJson()), R"({"token":"tok-1"})");
}

TEST(AccountRecords, UsageEventCarriesItsDataUnchanged)
{
    // Without a fourth value the event has no data, which is written as `"data":null`.
    const RecordUserEventRequest pageView{u"vs_user_app-page_viewed"_s, u"windows-desktop"_s,
                                          u"/home/cases"_s};
    EXPECT_EQ(pageView.toJson(),
              R"({"event":"vs_user_app-page_viewed","origin":"windows-desktop","path":"/home/cases",)"
              R"("data":null})");

    // The list and the number are written as JSON values of their own kind, in the order the
    // entries were given: `selected_files` before `count`.
    const RecordUserEventRequest withList{
        u"vs_user_research-selected-files_changed"_s, u"windows-desktop"_s, u"/home/research"_s,
        JsonMap{{u"selected_files"_s, QList<QString>{u"a"_s, u"b"_s}}, {u"count"_s, 2}}};
    EXPECT_EQ(withList.toJson(),
              R"({"event":"vs_user_research-selected-files_changed","origin":"windows-desktop",)"
              R"("path":"/home/research","data":{"selected_files":["a","b"],"count":2}})");
    // Equal data whatever the order its entries were given in.
    auto reordered = withList;
    // The order of entries shapes the JSON text but not equality, so code that compares two events
    // must not go by their `toJson` output.
    reordered.data = JsonMap{{u"count"_s, 2}, {u"selected_files"_s, QList<QString>{u"a"_s, u"b"_s}}};
    EXPECT_EQ(reordered, withList);
    // Absent data is a value of its own and never equals data with entries.
    reordered.data.reset();
    EXPECT_NE(reordered, withList);
}

TEST(AccountRecords, MissingOrNullKeysReadAsAbsent)
{
    // The field tests false for an empty reply, so a missing key cannot make a number count as
    // valid.
    EXPECT_FALSE(CheckPhoneNumberValidResponse::fromMap(obj("{}")).valid);

    // A null profile does not stop the keys beside it from being read.
    const auto noProfile = GetSignupProfileResponse::fromMap(obj(R"({"profile": null, "status": "ok"})"));
    EXPECT_FALSE(noProfile.profile);
    EXPECT_EQ(noProfile.status, u"ok"_s);

    EXPECT_FALSE(GetUserSettingsResponse::fromMap(obj(R"({"setting": null})")).setting);
    EXPECT_FALSE(GetUserModulesResponse::fromMap(obj("{}")).modules);
    const auto modules =
        GetUserModulesResponse::fromMap(obj(R"({"modules": {"cases": true, "documents": null}})"));
    // Just the first member, `cases`, is set here. The null `documents` and the five keys missing
    // from the JSON must all equal members that were never set.
    EXPECT_EQ(modules.modules, (ModulesResponse{true}));
}

TEST(AccountRecords, ShareLinkNamesAnOrganizationOnlyForOrg)
{
    // The id is given out because the type is `org`. The name key is missing, so the name is
    // absent even though the type fits.
    const auto org =
        GetShareLinkInfoByTokenResponse::fromMap(obj(R"({"entity_type": "org", "entity_id": "o1"})"));
    EXPECT_EQ(org.getOrganizationId(), u"o1"_s);
    EXPECT_FALSE(org.getOrganizationName());
    // The type must match exactly: `Org` with a capital, another type, and no type at all each
    // hide both values, though id and name are in the JSON.
    for (const char *json : {R"({"entity_type": "Org", "entity_id": "o1", "entity_name": "X"})",
                             R"({"entity_type": "group", "entity_id": "g1", "entity_name": "X"})",
                             R"({"entity_id": "o1", "entity_name": "X"})"}) {
        const auto other = GetShareLinkInfoByTokenResponse::fromMap(obj(json));
        EXPECT_FALSE(other.getOrganizationId()) << json;
        EXPECT_FALSE(other.getOrganizationName()) << json;
    }
}

TEST(AccountRecords, WrongTypesFailNamingTheKey)
{
    using test::read;
    // The last column is the key the error has to name. For a nested fault that is the innermost
    // one: a number in the profile's email reports `email`, while a list in place of the profile
    // reports `profile`. Nothing is converted: the text `"true"` is no boolean and 0 is no date
    // text.
    test::expectTypeErrors({
        {read<CheckPhoneNumberValidResponse>, R"({"valid": "true"})", "valid"},
        {read<GetSignupProfileResponse>, R"({"profile": []})", "profile"},
        {read<GetSignupProfileResponse>, R"({"profile": {"email": 5}})", "email"},
        {read<ImportUserProfileResponse>, R"({"user_id": 12})", "user_id"},
        {read<GetUserSettingsResponse>, R"({"setting": {"date_created": 0}})", "date_created"},
        {read<GetUserModulesResponse>, R"({"modules": []})", "modules"},
        {read<GetUserModulesResponse>, R"({"modules": {"cases": "yes"}})", "cases"},
        {read<GetShareLinkInfoByTokenResponse>, R"({"email": true})", "email"},
    });
}

TEST(AccountRecords, TextFormsHideCodesAndTokens)
{
    // The address stays readable and the code becomes three stars, whatever its length, so the
    // text does not even tell how long it was.
    const auto verify = VerifyEmailRequest{u"jane@doe.law"_s, u"aB12cD"_s}.toString();
    EXPECT_EQ(verify, u"VerifyEmailRequest(newEmail: jane@doe.law, verificationCode: ***)"_s);
    EXPECT_EQ(AcquireEmailRequest{u"tok-1"_s}.toString(), u"AcquireEmailRequest(token: ***)"_s);
}

} // namespace
} // namespace vesparo
