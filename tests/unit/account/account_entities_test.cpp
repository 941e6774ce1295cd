/*
 * Checks how account JSON becomes entities: a literal is parsed, read by a response type's fromMap
 * and turned into an entity, which is then compared field by field or whole. The cases centre on
 * input that is missing, null or spelled differently, which has to end in an empty or least
 * privileged value. Copying a profile and writing a member back to JSON are checked as well.
 */
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"
#include "domain/entities/organization/group.h"
#include "domain/entities/organization/organization.h"
#include "domain/entities/organization/organization_member.h"
#include "domain/entities/user_settings/profile_entity.h"
#include "domain/entities/user_settings/user_modules_entity.h"
#include "domain/entities/user_settings/user_settings_entity.h"

#include "unit/data/record_test_support.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

TEST(AccountEntities, ModulesAndAccountRecordDefaultToOffAndEmpty)
{
    const auto modules =
        GetUserModulesResponse::fromMap(obj(R"({"modules": {"cases": true, "documents": null}})"));
    // The braces set just the first switch and leave the others at their defaults, so equality
    // also shows that the null "documents" reads as off.
    EXPECT_EQ(UserModulesEntity::fromResponse(*modules.modules), (UserModulesEntity{true}));
    EXPECT_EQ(UserModulesEntity{}, UserModulesEntity::fromMap({})) << "nothing loaded: every switch off";

    const UserSettingsEntity empty = UserSettingsEntity::fromMap({});
    EXPECT_EQ(empty, UserSettingsEntity{});
    EXPECT_TRUE(empty.email.isEmpty());
    EXPECT_EQ(empty.dateCreated.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(empty.dateUpdated.toMSecsSinceEpoch(), 0);

    // The record sits under the "setting" key, and the dereference relies on that key being
    // present.
    const auto full = UserSettingsEntity::fromResponse(
        *GetUserSettingsResponse::fromMap(
             obj(R"({"setting": {"name": "Jane", "email": null, "date_created": "2024-01-31T23:00:00.000Z"}})"))
             .setting);
    EXPECT_EQ(full.name, u"Jane"_s);
    EXPECT_TRUE(full.email.isEmpty());
    // QDateTime compares points in time, so the zone the value is kept in does not matter. Reading
    // the text as local time, with the Z ignored, would fail on a machine that is not on UTC.
    EXPECT_EQ(full.dateCreated, QDateTime(QDate(2024, 1, 31), QTime(23, 0), Qt::UTC));
}

TEST(AccountEntities, OwnershipRolesAndStatusesReadOnlyTheirExactNames)
{
    const struct {
        const char *json;
        bool isOwner;
    } teams[] = {
        {R"({"id": "o1", "name": "A", "user_role": "owner"})", true},
        {R"({"id": "o1", "name": "A", "user_role": "Owner"})", false},
        {R"({"id": "o1", "name": "A"})", false},
    };
    // Each row is read both as an organization and as a group, so the two types must keep the same
    // rule: "owner" in lower case grants ownership, while "Owner" or no role at all does not.
    for (const auto &row : teams) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(Organization::fromResponse(OrganizationResponse::fromMap(obj(row.json))).isOwner,
                  row.isOwner);
        EXPECT_EQ(Group::fromResponse(GroupResponse::fromMap(obj(row.json))).isOwner, row.isOwner);
    }
    EXPECT_EQ(Organization::fromResponse(OrganizationResponse{}), (Organization{u""_s, u""_s, false}));

    const struct {
        const char *json;
        MemberStatus status;
        MemberRole role;
    } members[] = {
        {R"({"status": "active", "role": "owner"})", MemberStatus::active, MemberRole::owner},
        {R"({"status": "Active", "role": "admin"})", MemberStatus::pending, MemberRole::member},
        {R"({"user_id": null})", MemberStatus::pending, MemberRole::member},
    };
    // Status and role each fall back on their own. In the second row "Active" misses "active" by
    // its capital and becomes pending, and "admin" becomes member. The third row has neither key
    // and ends the same way.
    for (const auto &row : members) {
        SCOPED_TRACE(row.json);
        const auto member =
            OrganizationMember::fromResponse(OrganizationMemberResponse::fromMap(obj(row.json)));
        EXPECT_EQ(member.status, row.status);
        EXPECT_EQ(member.role, row.role);
        EXPECT_TRUE(member.userId.isEmpty());
    }
    // The whole text is compared, so the order of the keys counts, and an empty user id must be
    // written as "" rather than left out.
    EXPECT_EQ((OrganizationMember{
                  u"m1"_s, {}, u"Sam"_s, u"o1"_s, MemberStatus::active, u"s@x.test"_s, MemberRole::owner}
                   .toJson()),
              R"({"id":"m1","user_id":"","name":"Sam","organization_id":"o1","status":"active",)"
              R"("email":"s@x.test","role":"owner"})");
}

TEST(AccountEntities, ProfileCopyClearsOnlyWhatItIsGiven)
{
    const auto profile = SignupProfilePayload::fromMap(
        obj(R"({"id": "p1", "referrer": "google", "practicing": "legal", "goal": "speed"})"));
    EXPECT_EQ(profile.copyWith({}), profile);

    // A field left out of the argument keeps its old value, while one given as an empty optional
    // is cleared: "speed" survives and "google" goes.
    const auto changed = profile.copyWith({.practicing = u"others"_s, .referrer = std::optional<QString>()});
    EXPECT_EQ(changed.practicing, u"others"_s);
    EXPECT_FALSE(changed.referrer) << "a produced absent value clears the field";
    EXPECT_EQ(changed.id, u"p1"_s);
    EXPECT_EQ(changed.goal, u"speed"_s);

    const auto entity = ProfileEntity::fromPayload(profile);
    EXPECT_EQ(entity.practicing, u"legal"_s);
    EXPECT_TRUE(entity.userName.isEmpty());
    // The payload was given four values, yet the map has 17 entries, so fields without a value are
    // written too. Adding or dropping a key in toMap changes this count.
    EXPECT_EQ(entity.toMap().size(), 17);
}

} // namespace
} // namespace vesparo
