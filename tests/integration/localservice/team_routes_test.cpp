/*
 * Covers organizations, groups and invitations, first with one request per operation through the
 * shared RestEndpoints check and then with one invitation followed from start to end. In that flow
 * an invite by e-mail creates a share link, a newly signed-in user acquires its token, the
 * invitation appears as pending, and accepting it makes the user a member. The steps depend on
 * each other: the token comes from the store, and the invitation id needed for the answer comes
 * from the pending list.
 */
#include "rest_api_fixture.h"

#include "accounts/account_store.h"
#include "teams/invitation_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

// The trailing true marks the invitation link as anonymous, so it is requested without a token.
// Refusals take two shapes: acquiring an unknown token still answers 200 and reports the error in
// the body, while responding to an unknown invitation gives 404.
const EndpointRow kTeamsEndpoints[] = {
    {"POST", "users/user-demo/invitations/acquire", R"({"token":"unknown"})", 200, {"status", "error"}},
    {"GET",
     "invitation/token/demo-invite-kim",
     "",
     200,
     {"id", "owner_id", "entity_type", "entity_id", "entity_name", "email"},
     true},
    {"GET", "users/user-demo/organizations", "", 200, {"organizations"}},
    {"POST", "users/user-demo/organizations", R"({"id":null,"name":"New Org"})", 200, {"organization"}},
    {"GET", "users/user-demo/organizations/org-demo/members", "", 200, {"members"}},
    {"POST", "users/user-demo/organizations/org-demo/invite", R"({"emails":["new@x.test"]})", 200, {}},
    {"DELETE", "users/user-demo/organizations/org-demo/permissions/org-demo-user-second", "", 200, {}},
    {"GET", "users/user-demo/groups", "", 200, {"groups"}},
    {"POST", "users/user-demo/groups", R"({"id":null,"name":"Appeals"})", 200, {"group"}},
    {"DELETE", "users/user-demo/groups/group-litigation", "", 200, {}},
    {"GET", "users/user-demo/groups/group-litigation/members", "", 200, {"members"}},
    {"POST", "users/user-demo/groups/group-litigation/invite", R"({"emails":["a@b.test"]})", 200, {}},
    {"DELETE",
     "users/user-demo/groups/group-litigation/permissions/group-litigation-user-second",
     "",
     200,
     {}},
    {"GET", "users/user-demo/invitations", "", 200, {"groups", "organizations", "cases"}},
    {"POST", "users/user-demo/invitations/unknown/respond", R"({"accept":true})", 404, {"detail"}},
};

INSTANTIATE_TEST_SUITE_P(Teams, RestEndpoints, ::testing::ValuesIn(kTeamsEndpoints));

TEST_F(RestApiTest, InvitationLinkResolvesWithoutTokenAndIsAcquiredOnce)
{
    // The address is sent in mixed case and looked up in lower case below, so the store has to
    // normalize it.
    send("POST", u"users/user-demo/organizations/org-demo/invite"_s, R"({"emails":["Newbie@Firm.test"]})");
    const auto *link = store.invitations().shareLinkFor(u"newbie@firm.test"_s);
    ASSERT_TRUE(link);
    EXPECT_TRUE(console.last().contains(link->token));

    // The empty authorization is the point here: someone who only holds the link must be able to
    // see what it invites to.
    const auto info = get(u"invitation/token/"_s + link->token, {});
    EXPECT_EQ(info.json[u"email"_s].toString(), u"newbie@firm.test"_s);
    EXPECT_EQ(info.json[u"entity_type"_s].toString(), u"org"_s);
    EXPECT_EQ(info.json[u"entity_id"_s].toString(), u"org-demo"_s);
    EXPECT_EQ(info.json[u"entity_name"_s].toString(), u"Whitfield & Ortega LLP"_s);
    EXPECT_EQ(get(u"invitation/token/no-such-token"_s, {}).status, 404);

    // The token is copied so that the steps below do not depend on the link pointer once the
    // requests change the store.
    const QString token = link->token;
    // Signs in with a phone number, not the invited e-mail address, so it is holding the token
    // that ties this user to the invitation.
    const QString uid = store.accounts().signIn(u"+15555550166"_s);
    const QByteArray body = QJsonDocument(QJsonObject{{u"token"_s, token}}).toJson();
    EXPECT_EQ(
        send("POST", u"users/"_s + uid + u"/invitations/acquire"_s, body, bearer(uid)).json[u"status"_s],
        u"success"_s);
    // The second user sends the same body after the first has succeeded, so the failure shows that
    // a token works once.
    EXPECT_EQ(send("POST", u"users/user-second/invitations/acquire"_s, body, bearer(secondAccount().userId))
                  .json[u"status"_s],
              u"failed"_s);

    // Acquiring does not grant membership yet; it only puts the invitation on the user's pending
    // list.
    const auto pending =
        get(u"users/"_s + uid + u"/invitations"_s, bearer(uid)).json[u"organizations"_s].toArray();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0][u"id"_s].toString(), u"org-demo"_s);
    EXPECT_TRUE(QDateTime::fromString(pending[0][u"date_expired"_s].toString(), Qt::ISODateWithMs).isValid());

    const QString invitationId = pending[0][u"invitation_id"_s].toString();
    EXPECT_EQ(send("POST", u"users/"_s + uid + u"/invitations/"_s + invitationId + u"/respond"_s,
                   R"({"accept":true})", bearer(uid))
                  .status,
              200);
    // Accepting has two effects, checked in turn: the organization is listed with the role member,
    // and the invitation leaves the pending list.
    const auto orgs =
        get(u"users/"_s + uid + u"/organizations"_s, bearer(uid)).json[u"organizations"_s].toArray();
    ASSERT_EQ(orgs.size(), 1);
    EXPECT_EQ(orgs[0][u"user_role"_s].toString(), u"member"_s);
    EXPECT_TRUE(
        get(u"users/"_s + uid + u"/invitations"_s, bearer(uid)).json[u"organizations"_s].toArray().isEmpty());
}

} // namespace
} // namespace vesparo::test::local_rest
