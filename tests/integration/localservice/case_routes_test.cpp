/*
 * Checks cases, their permissions and the case list of the local service. Access to a case comes
 * from owning it, from a grant to a user or a group, or from a grant on every case of an owner;
 * the tests change these through the routes or directly in the store, then read the case list of
 * the users concerned. The seeded data matters throughout: the demo user and Sam each hold five of
 * six cases, partly through each other's grants. One test needs no service and compares the list's
 * JSON writer with Qt's own.
 */
#include "rest_api_fixture.h"

#include "accounts/account_store.h"
#include "cases/case_store.h"
#include "cases/case_wire.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

// Sharing takes groups and users side by side, either of which may be null, and a user may be
// named by email with a null user_id. An unknown grant id answers 404 to both update and removal.
const EndpointRow kCasesEndpoints[] = {
    {"POST", "users/user-demo/case", kNewCase, 200, {"case", "status"}},
    {"GET", "users/user-demo/case/case-carter", "", 200, {"case"}},
    {"DELETE", "users/user-demo/case/case-kim", "", 200, {}},
    {"GET", "users/user-demo/cases", "", 200, {"cases"}},
    {"GET", "users/user-demo/case/case-carter/permissions", "", 200, {"groups", "users"}},
    {"POST",
     "users/user-demo/case/case-carter/permissions",
     R"({"groups":null,"users":[{"user_id":null,"email":"x@y.test","access":{"document":"read","report":"read","contact":"read"}}]})",
     200,
     {}},
    {"POST",
     "users/user-demo/case/case-carter/permissions/grant-carter-sam",
     R"({"access":{"document":"write","report":"read","contact":"none"}})",
     200,
     {}},
    {"DELETE", "users/user-demo/case/case-carter/permissions/grant-carter-sam", "", 200, {}},
    {"GET", "users/user-demo/cases/permissions", "", 200, {"groups", "users"}},
    {"POST",
     "users/user-demo/cases/permissions",
     R"({"groups":[{"group_id":"group-litigation","access":{"document":"read","report":"read","contact":"read"}}],"users":null})",
     200,
     {}},
    {"POST",
     "users/user-demo/cases/permissions/unknown",
     R"({"access":{"document":"read","report":"read","contact":"read"}})",
     404,
     {"detail"}},
    {"DELETE", "users/user-demo/cases/permissions/unknown", "", 404, {"detail"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RestEndpoints, ::testing::ValuesIn(kCasesEndpoints));

// Each request needs the level of one feature. Saving the case needs contact write, so case-stone
// (none) gives 403 and case-patel (write) gives 200. Listing reports needs report read and
// creating one needs write. Adding a folder needs document write, which case-stone grants and
// case-patel does not. A sharee may neither move the case to another organization nor share it
// further.
TEST_F(RestApiTest, ChecksFeatureAccessOnSharedCases)
{
    // case-stone: document write, report read, contact none; case-patel: read, none, write.
    const struct {
        const char *method;
        const char *path;
        const char *body;
        int status;
    } rows[] = {
        {"POST", "users/user-demo/case", R"({"id":"case-stone","name":"Emma Stone"})", 403},
        {"POST", "users/user-demo/case", R"({"id":"case-patel","name":"Noah Patel"})", 200},
        {"POST", "users/user-demo/case",
         R"({"id":"case-patel","name":"Noah Patel","organization_id":"org-x"})", 403},
        {"GET", "users/user-demo/case/case-patel/reports", "", 403},
        {"POST", "users/user-demo/case/case-stone/report", kNewReport, 403},
        {"GET", "users/user-demo/case/case-stone/reports", "", 200},
        {"POST", "users/user-demo/folders", R"([{"name":"New","parent_id":"case-patel"}])", 403},
        {"POST", "users/user-demo/folders", R"([{"name":"New","parent_id":"folder-stone-my"}])", 200},
        {"POST", "users/user-demo/case/case-stone/permissions", R"({"groups":null,"users":null})", 403},
    };
    for (const auto &row : rows)
        EXPECT_EQ(send(row.method, QString::fromUtf8(row.path), row.body).status, row.status)
            << row.method << ' ' << row.path;

    // A sharee outside the case's organization saves the contact sheet with the organization it has.
    const QString outsider = store.accounts().signIn(u"+15555550144"_s);
    // Added straight to the store, so the grant counts at once and no invitation has to be
    // accepted.
    store.cases().addGrant(
        {{}, u"case-carter"_s, {}, outsider, {}, local::Access::all(u"write"_s), true, {}});
    // The organization sent equals the stored one, so this is no move; a different one, as org-x
    // above, would give 403.
    EXPECT_EQ(send("POST", u"users/"_s + outsider + u"/case"_s,
                   R"({"id":"case-carter","name":"John Carter","organization_id":"org-demo"})",
                   bearer(outsider))
                  .status,
              200);
}

TEST_F(RestApiTest, CreatesListsReplacesAndDeletesACase)
{
    const auto created = send("POST", u"users/user-demo/case"_s, kNewCase);
    const auto record = created.json[u"case"_s];
    const QString id = record[u"id"_s].toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(record[u"contact"_s][u"first_name"_s].toString(), u"Ann"_s);
    // Pins the full size of a contact in replies; adding or removing a contact field means
    // changing this number.
    EXPECT_EQ(record[u"contact"_s].toObject().size(), 24);
    EXPECT_FALSE(record[u"contact"_s][u"id"_s].toString().isEmpty());
    EXPECT_EQ(record[u"organization_id"_s].toString(), u"org-demo"_s);

    // A row missing from the list reads as an empty value here, so the checks below fail instead
    // of crashing.
    const auto row = caseRows(demoAccount().userId).value(id);
    EXPECT_EQ(row[u"name"_s].toString(), u"Ann Lee"_s);
    EXPECT_EQ(row[u"permission"_s][u"type"_s].toString(), u"owner"_s);

    auto replacement = QJsonDocument::fromJson(kNewCase).object();
    // The same route creates and replaces: with the id of a stored case in the body, it must
    // update that case.
    replacement[u"id"_s] = id;
    replacement[u"name"_s] = u"Ann Lee-Park"_s;
    // Starts from the contact returned by the service, so that its id goes back with the changes
    // and must still be the same afterwards.
    auto contact = record[u"contact"_s].toObject();
    contact[u"last_name"_s] = u"Lee-Park"_s;
    contact[u"social_security_number"_s] = u"123-45-6789"_s;
    replacement[u"contact"_s] = contact;
    EXPECT_EQ(send("POST", u"users/user-demo/case"_s, QJsonDocument(replacement).toJson()).status, 200);

    const QJsonValue stored = get(u"users/user-demo/case/"_s + id).json[u"case"_s];
    EXPECT_EQ(stored[u"name"_s].toString(), u"Ann Lee-Park"_s);
    EXPECT_EQ(stored[u"contact"_s][u"social_security_number"_s].toString(), u"123-45-6789"_s);
    EXPECT_EQ(stored[u"contact"_s][u"id"_s], record[u"contact"_s][u"id"_s]);
    // Five seeded cases plus the new one make 6; a 7 would mean that the replacement had created a
    // second case.
    EXPECT_EQ(caseRows(demoAccount().userId).size(), 6);

    EXPECT_EQ(send("DELETE", u"users/user-demo/case/"_s + id).status, 200);
    EXPECT_FALSE(caseRows(demoAccount().userId).contains(id));
    EXPECT_EQ(get(u"users/user-demo/case/"_s + id).status, 404);
}

// The list and the one-case route answer from the data as it is now, whether it changed through the
// routes or through a reference to the data kept from before the first request.
TEST_F(RestApiTest, CaseListAndOneCaseFollowEveryChangeOfCasesAndGrants)
{
    const QString demo = demoAccount().userId;
    const QString sam = secondAccount().userId;
    // Taken before any request and used for all direct changes below, so the service gets no
    // notice of them through a new call to data().
    auto &data = store.data();
    const QStringList seeded{u"case-carter"_s, u"case-lopez"_s, u"case-kim"_s,
                             u"case-stone"_s,  u"case-patel"_s, u"case-nguyen"_s};
    // Reduces a user's list to case id and "type:grant id", such as "user:grant-stone-dana", so
    // that one comparison covers which cases are held and through what.
    const auto held = [&](const QString &userId) {
        QMap<QString, QString> out;
        for (const auto &row : caseRows(userId)) {
            const auto permission = row[u"permission"_s];
            out.insert(row[u"id"_s].toString(),
                       permission[u"type"_s].toString() + u':' + permission[u"id"_s].toString());
        }
        return out;
    };
    // Checks both routes against the same expectation after each step. The seeded cases are asked
    // for one by one as well, because the list could be right while the single-case route still
    // answers from old data.
    const auto check = [&](const char *step, const QMap<QString, QString> &demoHolds,
                           const QMap<QString, QString> &samHolds) {
        SCOPED_TRACE(step);
        EXPECT_EQ(held(demo), demoHolds);
        EXPECT_EQ(held(sam), samHolds);
        for (const auto &[userId, holds] : {std::pair{demo, demoHolds}, std::pair{sam, samHolds}}) {
            for (const auto &id : seeded) {
                const auto reply = get(u"users/"_s + userId + u"/case/"_s + id, bearer(userId));
                // A case the user does not hold answers 404 and not 403, the same as one that was
                // deleted.
                EXPECT_EQ(reply.status, holds.contains(id) ? 200 : 404)
                    << userId.toStdString() << ' ' << id.toStdString();
                if (reply.status == 200) {
                    EXPECT_EQ(reply.json[u"case"_s][u"id"_s].toString(), id);
                }
            }
        }
    };
    // An owner has no stored grant; the permission id is made from the case id, for example
    // "owner-case-kim".
    const auto owner = [](const char *id) -> QString { return u"owner:owner-"_s + QString::fromUtf8(id); };

    // Of the six cases the demo user lacks case-nguyen, and Sam below lacks case-kim. The later
    // steps edit these two maps along with the data.
    QMap<QString, QString> demoHolds{{u"case-carter"_s, owner("case-carter")},
                                     {u"case-lopez"_s, owner("case-lopez")},
                                     {u"case-kim"_s, owner("case-kim")},
                                     {u"case-stone"_s, u"user:grant-stone-dana"_s},
                                     {u"case-patel"_s, u"group:grant-patel-medical"_s}};
    QMap<QString, QString> samHolds{{u"case-carter"_s, u"user:grant-carter-sam"_s},
                                    {u"case-lopez"_s, u"group:grant-lopez-litigation"_s},
                                    {u"case-stone"_s, owner("case-stone")},
                                    {u"case-patel"_s, owner("case-patel")},
                                    {u"case-nguyen"_s, owner("case-nguyen")}};
    check("as seeded", demoHolds, samHolds);

    // Taking out the first case moves the position of those behind it, so an answer built on
    // remembered positions would now show the wrong case. Sam's grant for the removed case stays
    // in the data and must not bring up a row.
    data.cases.removeIf([](const local::CaseRecord &c) { return c.id == u"case-carter"; });
    demoHolds.remove(u"case-carter"_s);
    samHolds.remove(u"case-carter"_s);
    check("a case removed from the front", demoHolds, samHolds);

    data.caseGrants.append(
        {u"grant-kim-sam"_s, u"case-kim"_s, {}, sam, {}, local::Access::all(u"read"_s), true, {}});
    samHolds.insert(u"case-kim"_s, u"user:grant-kim-sam"_s);
    check("a grant added at the end", demoHolds, samHolds);

    // Sam held case-lopez through this grant alone, so the case has to vanish from his list.
    data.caseGrants.removeIf([](const local::CaseGrant &g) { return g.id == u"grant-lopez-litigation"; });
    samHolds.remove(u"case-lopez"_s);
    check("a group grant removed", demoHolds, samHolds);

    ASSERT_EQ(
        send(
            "POST", u"users/user-demo/cases/permissions"_s,
            R"({"groups":[{"group_id":"group-medical","access":{"document":"read","report":"read","contact":"read"}}],"users":null})")
            .status,
        200);
    // The id of the new grant is made by the service and read with last(), which needs a list that
    // isn't empty.
    ASSERT_FALSE(std::as_const(store).data().allCasesGrants.isEmpty());
    // Sam's own grant of case-kim comes before the group's hold on every case of the owner.
    samHolds.insert(u"case-lopez"_s, u"group:"_s + std::as_const(store).data().allCasesGrants.last().id);
    check("every case shared with a group", demoHolds, samHolds);
}

// The case list is written straight out; its bytes are those of the rows' JSON objects in one document,
// texts that need escaping included.
TEST(CaseListJson, WritesTheBytesOfTheRowsObjects)
{
    // Non-ASCII letters and an emoji, which is two UTF-16 units, must come out the same from both
    // writers.
    local::CaseRecord plain{u"case-1"_s,
                            u"user-1"_s,
                            u"org-1"_s,
                            u"Zoë O'Brien 😀"_s,
                            u"2024-01-01T00:00:00.000Z"_s,
                            u"2024-02-01T00:00:00.000Z"_s,
                            {},
                            {},
                            {}};
    local::CaseRecord odd = plain;
    odd.id = u"case-\"2\"\\"_s;
    odd.organizationId.clear();
    // Mixes characters with a short escape, control characters without one, and two surrogates
    // lacking their partner. The last cannot be written as valid UTF-8, so both writers must
    // replace them alike.
    odd.name = QString::fromUtf16(u"tab\there\nline\r\b\f\u0001\u001f\u007f\u2028 </script>") +
               QChar(0xd800) + u"lone"_s + QChar(0xdc00);
    const local::CasePermission owner{u"owner-case-1"_s, u"owner"_s, local::Access::all(u"write"_s)};
    const local::CasePermission shared{u"grant-2"_s, u"group"_s, {u"read"_s, u"none"_s, u"write"_s}};
    // Holds pointers to the two records above, which therefore have to outlive the list.
    const QList<std::pair<const local::CaseRecord *, local::CasePermission>> rows{{&plain, owner},
                                                                                  {&odd, shared}};
    // The counts cover the empty array, a single row without a comma and two rows with one between
    // them.
    for (qsizetype count : {0, 1, 2}) {
        QJsonArray objects;
        for (qsizetype i = 0; i < count; ++i)
            objects.append(local::wire::caseRow(*rows[i].first, rows[i].second));
        // QJsonDocument serves as the reference, so the order of the keys and the choice of
        // escapes have to match too, not just the meaning.
        EXPECT_EQ(local::wire::caseListJson(rows.first(count)),
                  QJsonDocument(QJsonObject{{u"cases"_s, objects}}).toJson(QJsonDocument::Compact))
            << count;
    }
}

TEST_F(RestApiTest, SharesACaseWithAGroupAndAUserThenUpdatesAndRemovesTheGrants)
{
    const QString sam = secondAccount().userId;
    // Not const, because the last removal below rewrites it in place.
    QString path = u"users/user-demo/case/case-kim/permissions"_s;
    EXPECT_FALSE(caseRows(sam).contains(u"case-kim"_s));

    send(
        "POST", path,
        R"({"groups":[{"group_id":"group-litigation","access":{"document":"write","report":"read","contact":"none"}}],"users":null})");
    // A group's grant takes effect at once, without an invitation to answer.
    EXPECT_EQ(caseRows(sam).value(u"case-kim"_s)[u"permission"_s][u"type"_s].toString(), u"group"_s);

    // The address is written with capitals on purpose: it must still find Sam's account and be
    // listed in lower case.
    send("POST", path,
         QByteArray(R"({"groups":null,"users":[{"user_id":null,"email":"Sam@Demo.Vesparo.test","access":)") +
             kReadAccess + "}]}");
    auto grants = get(path).json;
    ASSERT_EQ(grants[u"groups"_s].toArray().size(), 1);
    EXPECT_EQ(grants[u"groups"_s][0][u"name"_s].toString(), u"Litigation Team"_s);
    QJsonObject samGrant;
    // Looks for the grant by user id and not by position. If it is missing, samGrant stays empty
    // and the checks below fail.
    for (const auto &u : grants[u"users"_s].toArray()) {
        if (u[u"user_id"_s] == sam)
            samGrant = u.toObject();
    }
    EXPECT_EQ(samGrant[u"status"_s].toString(), u"pending"_s);
    EXPECT_EQ(samGrant[u"email"_s].toString(), u"sam@demo.vesparo.test"_s);

    // Sam accepts the case invitation; the personal grant then decides Sam's access.
    const auto invitation = get(u"users/user-second/invitations"_s, bearer(sam)).json[u"cases"_s][0];
    EXPECT_EQ(invitation[u"id"_s].toString(), u"case-kim"_s);
    // Until this answer the personal grant is pending and Sam's access still comes from the group.
    send("POST",
         u"users/user-second/invitations/"_s + invitation[u"invitation_id"_s].toString() + u"/respond"_s,
         R"({"accept":true})", bearer(sam));
    EXPECT_EQ(caseRows(sam).value(u"case-kim"_s)[u"permission"_s][u"type"_s].toString(), u"user"_s);

    const QString grantId = samGrant[u"id"_s].toString();
    send("POST", path + u'/' + grantId,
         R"({"access":{"document":"none","report":"write","contact":"read"}})");
    // The text gives document, report and contact in that order, so the values sent above read
    // none/write/read.
    EXPECT_EQ(accessText(caseRows(sam).value(u"case-kim"_s)[u"permission"_s][u"access"_s]),
              u"none/write/read"_s);
    // The levels used elsewhere are none, read and write; "all" with the other two features left
    // out is refused.
    EXPECT_EQ(send("POST", path + u'/' + grantId, R"({"access":{"document":"all"}})").status, 400);

    EXPECT_EQ(send("DELETE", path + u'/' + grantId).status, 200);
    // With the personal grant gone, the group's grant, which was there all along, decides again.
    const QJsonValue fallback = caseRows(sam).value(u"case-kim"_s)[u"permission"_s];
    EXPECT_EQ(fallback[u"type"_s].toString(), u"group"_s);

    // Leaving a case held through a group leaves the group's grant in place for the others.
    EXPECT_EQ(send("DELETE",
                   path.replace(u"user-demo"_s, u"user-second"_s) + u'/' + fallback[u"id"_s].toString(), {},
                   bearer(sam))
                  .status,
              200);
    EXPECT_FALSE(caseRows(sam).contains(u"case-kim"_s));
    // Written out in full because path now names user-second after the replacement above. The
    // owner must still see the group's grant, although Sam has left.
    EXPECT_EQ(get(u"users/user-demo/case/case-kim/permissions"_s).json[u"groups"_s].toArray().size(), 1);
}

// Here Sam is the owner who shares and the demo user is the member of the group who gains access.
TEST_F(RestApiTest, SharesEveryCaseWithAGroup)
{
    const QString sam = secondAccount().userId;
    send("POST", u"users/user-second/cases/permissions"_s,
         QByteArray(R"({"groups":[{"group_id":"group-medical","access":)") + kReadAccess +
             "}],\"users\":null}",
         bearer(sam));
    const auto grants =
        get(u"users/user-second/cases/permissions"_s, bearer(sam)).json[u"groups"_s].toArray();
    ASSERT_EQ(grants.size(), 1);
    const QString grantId = grants[0][u"id"_s].toString();
    // case-nguyen is the one case of Sam's that the demo user does not hold as seeded, so its row
    // can come from this grant alone and carries its id.
    EXPECT_EQ(caseRows(demoAccount().userId).value(u"case-nguyen"_s)[u"permission"_s][u"id"_s].toString(),
              grantId);

    // One update to the grant must show in the cases it covers, with no grant of their own to
    // change.
    send("POST", u"users/user-second/cases/permissions/"_s + grantId,
         R"({"access":{"document":"write","report":"none","contact":"none"}})", bearer(sam));
    EXPECT_EQ(
        accessText(caseRows(demoAccount().userId).value(u"case-nguyen"_s)[u"permission"_s][u"access"_s]),
        u"write/none/none"_s);
    // Nothing else gives the demo user case-nguyen, so removing the grant takes the case off the
    // list.
    send("DELETE", u"users/user-second/cases/permissions/"_s + grantId, {}, bearer(sam));
    EXPECT_FALSE(caseRows(demoAccount().userId).contains(u"case-nguyen"_s));
}

} // namespace
} // namespace vesparo::test::local_rest
