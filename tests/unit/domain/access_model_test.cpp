/*
 * Checks that access rights fall back to the least access when the input is missing or misspelled.
 * JSON is read either straight into an AccessEntity or through the wire record and fromResponse,
 * and both paths must agree for text values. Later tests cover picking a level by feature, value
 * equality, and the user, group and case grants that carry an access set.
 */
#include "data/models/response/get_case_list_response/case_permission_response.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"
#include "domain/entities/access/permission_entity.h"

#include "../data/record_test_support.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

TEST(AccessModel, OnlyTheExactNamesGrantAnything)
{
    // Levels are listed as document, report, contact. In the first row "READ" does not match
    // "read", so report becomes none, and the absent contact is none as well. In the third row the
    // leading space in " read" is enough to spoil the match.
    const std::vector<std::pair<const char *, AccessEntity>> cases{
        {R"({"document": "write", "report": "READ"})",
         {AccessType::write, AccessType::none, AccessType::none}},
        {R"({"document": "read", "report": "write", "contact": "none"})",
         {AccessType::read, AccessType::write, AccessType::none}},
        {R"({"document": 1, "report": null, "contact": " read"})", {}},
        {"{}", {}},
    };
    for (const auto &[json, expected] : cases) {
        EXPECT_EQ(AccessEntity::fromMap(obj(json)), expected) << json;
        // The wire record refuses a number, so only texts reach this path from an answer.
        if (!QByteArray(json).contains(": 1")) {
            EXPECT_EQ(AccessEntity::fromResponse(AccessResponse::fromMap(obj(json))), expected) << json;
        }
    }
    // The number sits two levels down, in one user's access, yet it makes the whole response throw
    // instead of falling back to none as AccessEntity::fromMap does.
    EXPECT_THROW(GetCasePermissionsResponse::fromMap(obj(R"({"users": [{"access": {"document": 1}}]})")),
                 JsonTypeError);
}

TEST(AccessModel, EachFeatureSelectsItsOwnLevel)
{
    AccessEntity access{AccessType::read, AccessType::write, AccessType::none};
    EXPECT_EQ(access.of(FeatureType::document), AccessType::read);
    EXPECT_EQ(access.of(FeatureType::report), AccessType::write);
    EXPECT_EQ(access.of(FeatureType::contact), AccessType::none);
    EXPECT_EQ(access.toJson(), R"({"document":"read","report":"write","contact":"none"})");
    EXPECT_EQ(
        access.toString(),
        u"AccessEntity(document: AccessType.read, report: AccessType.write, contact: AccessType.none)"_s);

    // The entity is a plain value: changing the copy must leave the source as it was.
    auto copy = access;
    copy.set(FeatureType::contact, AccessType::write);
    EXPECT_EQ(access.contact, AccessType::none);
    EXPECT_NE(copy, access);
    // Restoring the old level makes the two equal again, and equal values must have equal hashes
    // or lookups in a QHash or QSet would miss them.
    copy.set(FeatureType::contact, AccessType::none);
    EXPECT_EQ(copy, access);
    EXPECT_EQ(qHash(copy), qHash(access));
}

TEST(AccessModel, GrantsNeverLackAValue)
{
    // A case row's own grant: any type but an exact name is the owner's.
    for (const char *json : {R"({"type": "admin"})", R"({"type": null})", "{}"}) {
        const auto permission =
            CasePermissionEntity::fromResponse(CasePermissionResponse::fromMap(obj(json)));
        // Comparing with a default entity also checks the id and the access levels, so a grant
        // without them holds an empty id and none throughout.
        EXPECT_EQ(permission, CasePermissionEntity{}) << json;
    }
    EXPECT_EQ(CasePermissionEntity::fromMap({}).toJson(),
              R"({"id":"","access":{"document":"none","report":"none","contact":"none"},"type":"owner"})");
    EXPECT_EQ(
        CasePermissionEntity::fromResponse(CasePermissionResponse::fromMap(obj(R"({"type": "group"})"))).type,
        PermissionType::group);

    const auto users = GetCasePermissionsResponse::fromMap(obj(R"({"users": [
        {"id": "g1", "user_id": null, "email": "a@b.c", "status": "Active"},
        {"id": "g2", "user_id": "u2", "name": "Ann", "status": "active",
         "access": {"document": "write", "report": "read", "contact": "none"}},
        {}]})"))
                           .users.value();
    // The first user shows three fallbacks at once: a null user_id becomes empty text, "Active"
    // with a capital is not the exact name and so counts as pending, and the absent access gives
    // none for each feature.
    const auto pending = UserPermissionEntity::fromResponse(users[0]);
    EXPECT_EQ(pending.userId, u""_s);
    EXPECT_EQ(pending.status, MemberStatus::pending);
    EXPECT_EQ(pending.access, AccessEntity{});
    const auto active = UserPermissionEntity::fromResponse(users[1]);
    EXPECT_EQ(active.status, MemberStatus::active);
    EXPECT_EQ(active.toJson(), R"({"id":"g2","access":{"document":"write","report":"read","contact":"none"},)"
                               R"("name":"Ann","user_id":"u2","email":"","status":"active"})");
    // An empty object in the list is still a user and is treated as pending, not as active.
    EXPECT_EQ(UserPermissionEntity::fromResponse(users[2]).status, MemberStatus::pending);

    const auto group = GroupPermissionEntity::fromResponse(GroupPermissionResponse::fromMap(obj("{}")));
    EXPECT_EQ(group.toString(),
              u"GroupPermissionEntity(id: , access: AccessEntity(document: AccessType.none, "
              u"report: AccessType.none, contact: AccessType.none), groupId: , name: )"_s);
}

} // namespace
} // namespace vesparo
