/*
 * Pins the JSON and text forms of the case records: case lists, permissions, sharing, and the
 * client contact sheets inside a case. Two shared fragments, an access entry and a full contact
 * sheet, are pasted into larger texts so that nested records are tested along with those that hold
 * them. The round trips use filled records, and the later tests take the edges: unset members,
 * missing or null keys, wrong types and masked identifiers. Exact text is compared on writing, so
 * key order counts.
 */
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/get_case_list_response/get_case_list_response.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"

#include "record_test_support.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

// Serves both as input for the sharing round trip and as the expected output of the sharing
// requests, so a change here affects both.
constexpr const char *kReadAll = R"({"document":"read","report":"read","contact":"read"})";

// A client sheet with every field set, keys in wire order.
constexpr const char *kContact =
    R"({"id":"k1","owner_id":"u1","first_name":"John","middle_name":"Q","last_name":"Roe",)"
    R"("date_of_birth":"1980-05-17T00:00:00.000","date_of_death":null,"gender":"male",)"
    R"("address1":"1 Main St",)"
    R"("address2":"Apt 2","address_city":"Springfield","address_province":null,"address_state":"IL",)"
    R"("address_zip_code":"62701","address_country":"US","phone_number":"+12175550100",)"
    R"("mobile_number":"+12175550101","email":"john@roe.me","social_security_number":"123-45-6789",)"
    R"("veteran_file_number":"C1234567","married_status":"married","married_date":"2005-06-01T00:00:00.000",)"
    R"("divorced_date":null,"divorced_state":null})";

TEST(CaseRecords, FullRepliesRoundTripInWireOrder)
{
    using test::rewrite;
    // The client has a sheet and the spouse is null here, while the create request below carries
    // both sheets. Together they cover the spouse key in both states.
    const QByteArray caseReply = R"({"case":{"contact":)" + QByteArray(kContact) +
                                 R"(,"contact_spouse":null,"date_created":"2024-01-31T23:00:00.000Z",)"
                                 R"("date_updated":"2024-02-01T08:00:00.000","id":"c1","name":"John Roe",)"
                                 R"("owner_id":"u1","organization_id":"o1"},"status":"ok"})";
    // The id is empty text and the organization is null. The two must stay distinct on the way
    // through, so an empty id may not turn into null.
    const QByteArray createRequest = R"({"contact":)" + QByteArray(kContact) + R"(,"contact_spouse":)" +
                                     QByteArray(kContact) +
                                     R"(,"date_created":"2024-01-31T23:00:00.000Z",)"
                                     R"("date_updated":"2024-02-01T08:00:00.000","id":"","name":"John Roe",)"
                                     R"("owner_id":"u1","organization_id":null})";
    const QByteArray readAll(kReadAll);
    // The user has an address but a null id, the form a share takes when it names somebody by
    // address.
    const QByteArray share = R"({"groups":[{"group_id":"g1","access":)" + readAll +
                             R"(}],"users":[{"user_id":null,"email":"ann@x.com","access":)" + readAll + "}]}";
    // `yesterday` in the first case's `date_updated` must come back untouched, so a date is
    // carried as text and not parsed. The access levels differ within one entry (write, read,
    // none), so two swapped keys would show; `kReadAll` cannot reveal that.
    test::expectRoundTrips({
        {rewrite<GetCaseListResponse>,
         R"({"cases":[{"id":"c1","owner_id":"u1","organization_id":"o1","name":"John Roe","permission":)"
         R"({"id":"pm1","type":"owner","access":{"document":"write","report":"read","contact":"none"}},)"
         R"("date_created":"2024-01-31T23:00:00.000Z","date_updated":"yesterday"},)"
         R"({"id":"c2","owner_id":"u2","organization_id":null,"name":"Ann Lee","permission":null,)"
         R"("date_created":null,"date_updated":null}]})"},
        {rewrite<GetCasePermissionsResponse>,
         R"({"groups":[{"id":"pm2","group_id":"g1","name":"Team","access":{"document":"read",)"
         R"("report":"write",)"
         R"("contact":"none"}}],"users":[{"id":"pm3","user_id":null,"name":"Ann","email":"ann@x.com",)"
         R"("status":"pending","access":null}]})"},
        {rewrite<CreateCaseResponse>, caseReply.constData()},
        {rewrite<CreateCaseRequest>, createRequest.constData()},
        {rewrite<ShareCaseRequest>, share.constData()},
        {rewrite<UpdateCasePermissionRequest>,
         R"({"access":{"document":"write","report":"none","contact":"read"}})"},
    });
}

TEST(CaseRecords, ContactRequestWritesAll24KeysLowerCasingTheAddress)
{
    ContactRequest contact;
    // Empty text counts as a value and is written as `""`, unlike the unset members, which become
    // null.
    contact.id = u""_s;
    contact.ownerId = u"u1"_s;
    contact.firstName = u"John"_s;
    contact.lastName = u"Roe"_s;
    contact.dateOfBirth = u"1980-05-17T00:00:00.000"_s;
    contact.email = u"John@Roe.ME"_s;
    EXPECT_EQ(contact.toJson(),
              R"({"id":"","owner_id":"u1","first_name":"John","middle_name":null,"last_name":"Roe",)"
              R"("date_of_birth":"1980-05-17T00:00:00.000","date_of_death":null,"gender":null,)"
              R"("address1":null,)"
              R"("address2":null,"address_city":null,"address_province":null,"address_state":null,)"
              R"("address_zip_code":null,"address_country":null,"phone_number":null,"mobile_number":null,)"
              R"("email":"john@roe.me","social_security_number":null,"veteran_file_number":null,)"
              R"("married_status":null,"married_date":null,"divorced_date":null,"divorced_state":null})");
    // Even an untouched sheet has an entry for each key, the same 24 as in `kContact`. A new field
    // changes this number, the expected text above and `kContact`.
    EXPECT_EQ(ContactRequest{}.toMap().size(), 24);
}

TEST(CaseRecords, SharingWritesBothListsAndLowerCasesTheAddress)
{
    const AccessRequest readAll{u"read"_s, u"read"_s, u"read"_s};
    // The element type is deduced from the one entry, giving a list of `UserPermissionRequest`.
    const QList users{UserPermissionRequest{std::nullopt, u"Ann@X.com"_s, readAll}};
    // The groups were not given, yet their key is written with null. The address inside the nested
    // user is lowered too.
    EXPECT_EQ((ShareCaseRequest{std::nullopt, users}.toJson()),
              R"({"groups":null,"users":[{"user_id":null,"email":"ann@x.com","access":)" +
                  QByteArray(kReadAll) + "}]}");
    // The mirror case: groups alone, with null for the users.
    EXPECT_EQ((ShareCaseRequest{QList{GroupPermissionRequest{u"g1"_s, readAll}}, std::nullopt}.toJson()),
              R"({"groups":[{"group_id":"g1","access":)" + QByteArray(kReadAll) + R"(}],"users":null})");
}

TEST(CaseRecords, MissingOrNullKeysReadAsAbsent)
{
    EXPECT_FALSE(GetCaseListResponse::fromMap(obj("{}")).cases);
    EXPECT_FALSE(GetCaseListResponse::fromMap(obj(R"({"cases": null})")).cases);
    // An empty list is a present value, unlike the missing and null keys above, so "no cases" and
    // "no answer" can be told apart.
    EXPECT_EQ(GetCaseListResponse::fromMap(obj(R"({"cases": []})")).cases, QList<CaseListResponse>());
    // The row is copied, as the reply it comes from ends with this statement.
    const auto row = GetCaseListResponse::fromMap(obj(R"({"cases": [{"id": "c1"}]})")).cases->front();
    EXPECT_FALSE(row.permission);
    EXPECT_FALSE(row.dateCreated);

    // Each list is judged by itself: null groups are absent while the empty users are present in
    // the same reply.
    const auto permissions = GetCasePermissionsResponse::fromMap(obj(R"({"groups": null, "users": []})"));
    EXPECT_FALSE(permissions.groups);
    EXPECT_EQ(permissions.users, QList<UserPermissionResponse>());

    // The member has a trailing underscore because `case` is a C++ keyword; the JSON key has none.
    EXPECT_FALSE(CreateCaseResponse::fromMap(obj(R"({"case": null})")).case_);
    const auto bare = CreateCaseResponse::fromMap(obj(R"({"case": {"id": "c1"}})"));
    EXPECT_FALSE(bare.status);
    // `case_` is read through without a check, which holds because the JSON above has a case
    // object, however bare.
    EXPECT_FALSE(bare.case_->contact);
    EXPECT_FALSE(bare.case_->contactSpouse);
}

TEST(CaseRecords, WrongTypesFailNamingTheKey)
{
    using test::read;
    // A wrong value deep inside, such as the number for `document` three levels down, is reported
    // by its own key and not by that of the list. The bare 1 in `cases` has no key, so there the
    // list is named.
    test::expectTypeErrors({
        {read<GetCaseListResponse>, R"({"cases": {}})", "cases"},
        {read<GetCaseListResponse>, R"({"cases": [1]})", "cases"},
        {read<GetCaseListResponse>, R"({"cases": [{"permission": []}]})", "permission"},
        {read<GetCaseListResponse>, R"({"cases": [{"permission": {"access": {"document": 1}}}]})",
         "document"},
        {read<GetCasePermissionsResponse>, R"({"users": [{"name": 5}]})", "name"},
        {read<GetCasePermissionsResponse>, R"({"groups": [{"access": "read"}]})", "access"},
        {read<CreateCaseResponse>, R"({"case": []})", "case"},
        {read<CreateCaseResponse>, R"({"case": {"contact": {"first_name": 1}}})", "first_name"},
        {read<CreateCaseResponse>, R"({"case": {"contact_spouse": "none"}})", "contact_spouse"},
    });
}

TEST(CaseRecords, TextFormsHideTheContactsIdentifiers)
{
    // Only the contact is given. Reading the request accepts that the other keys are missing.
    const QByteArray requestJson = R"({"contact":)" + QByteArray(kContact) + "}";
    const QByteArray responseJson = R"({"case":{"contact":)" + QByteArray(kContact) + "}}";
    const auto request = CreateCaseRequest::fromMap(obj(requestJson.constData()));
    const auto response = CreateCaseResponse::fromMap(obj(responseJson.constData()));
    // The masking has to hold when the sheet is printed as part of a larger record, which is why
    // the outer texts are searched here. Request and response are both tried, since each prints
    // its own contact record.
    for (const QString &text : {request.toString(), response.toString()}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.contains(u"123-45-6789"_s));
        EXPECT_FALSE(text.contains(u"C1234567"_s));
        EXPECT_FALSE(text.contains(u"1980-05-17"_s));
        // The label has to be there with its mask; the checks above would also pass if the field
        // were left out of the text. The first name shows that not everything is hidden.
        EXPECT_TRUE(text.contains(u"socialSecurityNumber: ***"_s));
        EXPECT_TRUE(text.contains(u"firstName: John"_s));
    }
    // An absent secret shows as absent, not as a mask.
    EXPECT_TRUE(request.contactSpouse.toString().contains(u"dateOfBirth: null"_s));
}

} // namespace
} // namespace vesparo
