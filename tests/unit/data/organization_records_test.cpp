/*
 * Pins down the JSON form of the organization, group and invitation records, both as read and as
 * written. Replies are table rows that pair a record type with literal JSON and go through the
 * shared helpers of the record tests, while requests are mostly compared directly with the exact
 * text to be sent. Missing and null values are accepted when reading, but a value of the wrong
 * type must fail and name its key.
 */
#include "data/models/request/invite_members_request/invite_members_request.h"
#include "data/models/request/respond_to_invitation_request/respond_to_invitation_request.h"
#include "data/models/request/upsert_group_request/upsert_group_request.h"
#include "data/models/request/upsert_organization_request/upsert_organization_request.h"
#include "data/models/response/get_group_members_response/get_group_members_response.h"
#include "data/models/response/get_invitations_response/get_invitations_response.h"
#include "data/models/response/get_organization_members_response/get_organization_members_response.h"
#include "data/models/response/get_user_groups_response/get_user_groups_response.h"
#include "data/models/response/get_user_organizations_response/get_user_organizations_response.h"
#include "data/models/response/upsert_group_response/upsert_group_response.h"
#include "data/models/response/upsert_organization_response/upsert_organization_response.h"

#include "record_test_support.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

TEST(OrganizationRecords, FullRepliesRoundTripInWireOrder)
{
    using test::rewrite;
    // The text written must match the text read, so a null such as the user_role of o2 has to come
    // out as null and not disappear. Status texts keep their letter case, which is why both
    // "active" and "Active" occur.
    test::expectRoundTrips({
        {rewrite<GetUserOrganizationsResponse>,
         R"({"organizations":[{"id":"o1","name":"Doe LLP","user_role":"owner"},)"
         R"({"id":"o2","name":"Acme","user_role":null}]})"},
        {rewrite<GetUserGroupsResponse>, R"({"groups":[{"id":"g1","name":"Team","user_role":"member"}]})"},
        {rewrite<GetOrganizationMembersResponse>,
         R"({"members":[{"id":"m1","user_id":"u1","name":"Jane","organization_id":"o1","status":"active",)"
         R"("email":"jane@doe.law","role":"owner"},{"id":"m2","user_id":null,"name":null,)"
         R"("organization_id":"o1",)"
         R"("status":"pending","email":"new@doe.law","role":"member"}]})"},
        {rewrite<GetGroupMembersResponse>,
         R"({"members":[{"id":"m3","user_id":"u1","name":"Jane","group_id":"g1","status":"Active",)"
         R"("email":"jane@doe.law","role":"admin"}]})"},
        {rewrite<UpsertOrganizationResponse>,
         R"({"organization":{"id":"o1","name":"Doe LLP","user_role":"owner"}})"},
        {rewrite<UpsertGroupResponse>, R"({"group":null})"},
        {rewrite<GetInvitationsResponse>,
         R"({"groups":[{"invitation_id":"i1","id":"g1","name":"Team",)"
         R"("date_expired":"2024-03-01T00:00:00Z"}],)"
         R"("organizations":[],"cases":[{"invitation_id":"i2","id":"c1","name":"John Roe",)"
         R"("date_expired":null}]})"},
        {rewrite<UpsertOrganizationRequest>, R"({"id":"o1","name":"Doe LLP"})"},
        {rewrite<RespondToInvitationRequest>, R"({"accept":true})"},
    });
}

TEST(OrganizationRecords, RequestsAsSent)
{
    EXPECT_EQ((InviteMembersRequest{{u"Ann@X.com"_s, u" b@y.com"_s, u"ANN@x.com"_s}}.toJson()),
              R"({"emails":["ann@x.com"," b@y.com","ann@x.com"]})");
    // A record without an id writes an explicit null; the key is not left out.
    EXPECT_EQ((UpsertGroupRequest{std::nullopt, u"Team"_s}.toJson()), R"({"id":null,"name":"Team"})");
    EXPECT_EQ((UpsertGroupRequest{u"g1"_s, u"Team 2"_s}.toJson()), R"({"id":"g1","name":"Team 2"})");
    EXPECT_EQ((UpsertOrganizationRequest{std::nullopt, u"Acme"_s}.toJson()), R"({"id":null,"name":"Acme"})");
    // A request with nothing set declines the invitation.
    EXPECT_EQ(RespondToInvitationRequest{}.toJson(), R"({"accept":false})");
}

TEST(OrganizationRecords, MissingOrNullListsStayAbsentNotEmpty)
{
    // A null list and a missing key both read as no list, which keeps them apart from a list that
    // was sent empty, like cases below.
    EXPECT_FALSE(GetUserOrganizationsResponse::fromMap(obj(R"({"organizations": null})")).organizations);
    EXPECT_FALSE(GetUserOrganizationsResponse::fromMap(obj("{}")).organizations);
    EXPECT_FALSE(UpsertGroupResponse::fromMap(obj(R"({"group": null})")).group);
    const auto invitations = GetInvitationsResponse::fromMap(obj(R"({"cases": []})"));
    EXPECT_FALSE(invitations.groups);
    EXPECT_EQ(invitations.cases, QList<InvitationResponse>());
    // The auto copies the member out of the temporary reply, which is gone after this statement.
    const auto member = GetGroupMembersResponse::fromMap(obj(R"({"members": [{}]})")).members->front();
    EXPECT_FALSE(member.status);
    EXPECT_FALSE(member.role);
}

TEST(OrganizationRecords, WrongTypesFailNamingTheKey)
{
    using test::read;
    // The last column is the innermost key at fault: a wrong user_role inside groups is reported
    // as user_role, not as groups.
    test::expectTypeErrors({
        {read<GetUserOrganizationsResponse>, R"({"organizations": "o1"})", "organizations"},
        {read<GetUserGroupsResponse>, R"({"groups": [{"user_role": true}]})", "user_role"},
        {read<GetOrganizationMembersResponse>, R"({"members": [{"id": 5}]})", "id"},
        {read<UpsertOrganizationResponse>, R"({"organization": []})", "organization"},
        {read<GetInvitationsResponse>, R"({"groups": [{"date_expired": 1}]})", "date_expired"},
    });
}

} // namespace
} // namespace vesparo
