/*
 * Defines the endpoint check that the route families fill with rows, and tests what cuts across
 * them: who may call, what the demo seed contains and how a seed file replaces it. Requests travel
 * over loopback through the fixture's send(), while some checks read the fixture's store directly,
 * which is the same one the service answers from. The seed file test swaps the store's whole
 * content, so the demo accounts are gone from its first load onwards.
 */
#include "rest_api_fixture.h"

#include "accounts/account_store.h"
#include "store/seed_loader.h"

#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

// Every route family instantiates this with its rows (<feature>_routes_test.cpp).
TEST_P(RestEndpoints, AnswersWithTheRecordKeys)
{
    const auto &row = GetParam();
    // An empty authorization makes send() leave the header out, which differs from sending a token
    // that cannot be read.
    const Reply reply = send(row.method, QString::fromUtf8(row.path), row.body,
                             row.anonymous ? QByteArray() : bearer(demoAccount().userId));
    // A wrong status ends the test here, since the keys of an unexpected reply would only add
    // noise.
    ASSERT_EQ(reply.status, row.status) << reply.body.constData();
    for (const char *key : row.keys)
        EXPECT_TRUE(reply.json.contains(QLatin1String(key))) << key << " in " << reply.body.constData();
}

// --- Who may call -----------------------------------------------------------------------------------

TEST_F(RestApiTest, RefusesMissingOrForeignTokensAndLetsTheOpenEndpointsThrough)
{
    // "Bearer expired" fits neither form that authenticate() accepts, as it starts with "Bearer
    // ex" and not "Bearer ey", so it counts as no identity. On the open signup profile route a
    // missing token passes but an unreadable one still gives 401. The second user's valid token on
    // the demo user's paths gives 403. For cases, 404 hides one that is not shared, while
    // case-stone, which is shared, gives 403 on deletion.
    const struct {
        const char *method;
        const char *path;
        QByteArray authorization;
        int status;
    } rows[] = {
        {"GET", "users/user-demo/cases", {}, 401},
        {"GET", "users/user-demo/cases", "Bearer expired", 401},
        {"GET", "users/user-demo/cases", bearer(secondAccount().userId), 403},
        {"POST", "signup/users/user-demo/profile/profile-user-demo/import", bearer(secondAccount().userId),
         403},
        {"GET", "api/v1/report-template?status=active", {}, 401},
        {"GET", "users/validate/+15555550100", {}, 200},
        {"GET", "invitation/token/demo-invite-litigation", {}, 200},
        {"GET", "signup/profile/profile-user-demo", {}, 200},
        {"GET", "signup/profile/profile-user-demo", "Bearer expired", 401},
        // A case of the second user that is not shared with the demo user is not there for it.
        {"GET", "users/user-demo/case/case-nguyen", bearer(demoAccount().userId), 404},
        {"DELETE", "users/user-demo/case/case-stone", bearer(demoAccount().userId), 403},
    };
    for (const auto &row : rows)
        EXPECT_EQ(send(row.method, QString::fromUtf8(row.path), {}, row.authorization).status, row.status)
            << row.method << ' ' << row.path << " as " << row.authorization.constData();
}

// --- The seed --------------------------------------------------------------------------------------

TEST_F(RestApiTest, DemoSeedListsOwnedCasesAndCasesSharedThroughAUserAndAGroup)
{
    EXPECT_EQ(store.accounts().fixedSmsCode(demoAccount().phone), demoAccount().smsCode);
    EXPECT_EQ(store.accounts().fixedSmsCode(secondAccount().phone), secondAccount().smsCode);
    EXPECT_FALSE(store.accounts().fixedSmsCode(u"+15555550199"_s));

    const auto rows = caseRows(demoAccount().userId);
    // Each access text is in the order document/report/contact, as accessText() joins it.
    // case-stone therefore grants write on documents, read on reports and nothing on contacts.
    const QList<std::tuple<QString, QString, QString>> expected{
        {u"case-carter"_s, u"owner"_s, u"write/write/write"_s},
        {u"case-lopez"_s, u"owner"_s, u"write/write/write"_s},
        {u"case-kim"_s, u"owner"_s, u"write/write/write"_s},
        {u"case-stone"_s, u"user"_s, u"write/read/none"_s},
        {u"case-patel"_s, u"group"_s, u"read/none/write"_s},
    };
    // The equal count together with the lookup of each id below shows that no other case is
    // listed. An absent id yields an empty object, so it fails the comparisons instead of ending
    // the test.
    EXPECT_EQ(rows.size(), expected.size());
    for (const auto &[id, type, access] : expected) {
        const QJsonValue permission = rows.value(id)[u"permission"_s];
        EXPECT_EQ(permission[u"type"_s].toString(), type) << id.toStdString();
        EXPECT_EQ(accessText(permission[u"access"_s]), access) << id.toStdString();
        EXPECT_FALSE(permission[u"id"_s].toString().isEmpty()) << id.toStdString();
    }

    const QJsonValue modules =
        get(u"users/user-second/modules"_s, bearer(secondAccount().userId)).json[u"modules"_s];
    EXPECT_TRUE(modules[u"cases"_s].toBool());
    EXPECT_FALSE(modules[u"organizations"_s].toBool());
}

TEST_F(RestApiTest, LoadsASeedFileAndKeepsTheStoreWhenTheFileIsBroken)
{
    QTemporaryFile good, broken;
    ASSERT_TRUE(good.open() && broken.open());
    good.write(R"({"users":[{"id":"u1","phone":"+15550001111","sms_code":"111111","email":"u1@x.test",
                            "files":[{"id":"f1","name":"Own.pdf"}],"folders":[{"id":"d1","name":"Mine"}]}],
                   "cases":[{"id":"c1","name":"A B","owner_id":"u1"}]})");
    // The owner "ghost" is not defined in the file, which is what makes it broken although its
    // JSON is well formed.
    broken.write(R"({"cases":[{"id":"c2","owner_id":"ghost"}]})");
    // Closing flushes the buffered text, so the loader, which opens the files by name, sees all of
    // it. The files stay on disk until the QTemporaryFile objects are destroyed.
    good.close();
    broken.close();

    // No value means success; a failed load gives the error text.
    EXPECT_EQ(local::loadSeedFile(store, good.fileName()), std::nullopt);
    EXPECT_EQ(store.accounts().fixedSmsCode(u"+15550001111"_s), u"111111"_s);
    // Loading replaces the earlier content instead of adding to it, so the demo user is no longer
    // registered.
    EXPECT_FALSE(store.accounts().isRegistered(demoAccount().phone));
    EXPECT_EQ(caseRows(u"u1"_s).keys(), QList<QString>{u"c1"_s});
    // A user's own tree takes files at its root as well as folders.
    const auto own = get(u"users/u1/folders_and_files?parent_id=u1"_s, bearer(u"u1"_s)).json;
    EXPECT_EQ(own[u"files"_s][0][u"id"_s].toString(), u"f1"_s);
    EXPECT_EQ(own[u"folders"_s][0][u"id"_s].toString(), u"d1"_s);

    const auto error = local::loadSeedFile(store, broken.fileName());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"ghost"_s)) << error->toStdString();
    EXPECT_TRUE(local::loadSeedFile(store, u"/nonexistent/seed.json"_s));
    // The user from the good file outlives both failed loads, the one with the unknown owner and
    // the one with no file.
    EXPECT_TRUE(store.accounts().isRegistered(u"+15550001111"_s));
}

} // namespace
} // namespace vesparo::test::local_rest
