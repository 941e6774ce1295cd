#include "local_service.h"
#include "rest/rest_api.h"
#include "store/demo_seed.h"
#include "store/seed_loader.h"
#include "store/service_store.h"

#include "support/test_support.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using local::demoAccount;
using local::secondAccount;

struct Reply {
    int status = 0;
    QByteArray body;
    QJsonObject json;
    QByteArray etag;
};

QByteArray bearer(const QString &userId) { return "Bearer user:" + userId.toUtf8(); }

QJsonObject jwtClaims(const QByteArray &token)
{
    const auto payload = QByteArray::fromBase64(token.split('.').value(1), QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object();
}

QByteArray jwt(const QJsonObject &claims)
{
    const auto part = [](const QByteArray &json) {
        return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return part(R"({"alg":"HS256"})") + '.' + part(QJsonDocument(claims).toJson()) + ".c2ln";
}

// Stands in for the identity service: "Bearer user:<id>", or a JWT-shaped token whose "user_id" it trusts.
std::optional<QString> authenticate(const local::HttpRequest &request)
{
    const QByteArray header = request.header("Authorization");
    if (header.startsWith("Bearer user:"))
        return QString::fromUtf8(header.mid(12));
    if (header.startsWith("Bearer ey"))
        return jwtClaims(header.mid(7)).value(u"user_id"_s).toString();
    return std::nullopt;
}

// The service under test with the demo seed.
class RestApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        local::seedDemo(store);
        store.setConsole([this](const QString &line) { console.append(line); });
        local::installRestApi(service, store, &authenticate);
        ASSERT_NE(service.start(0), 0);
    }

    // `target` is a path below the service root, or an absolute address.
    Reply send(const QByteArray &method, const QString &target, const QByteArray &body = {},
               const QByteArray &authorization = bearer(demoAccount().userId))
    {
        const QString address = target.startsWith(u"http"_s) ? target : service.rootUrl() + u'/' + target;
        QNetworkRequest request(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        if (!authorization.isEmpty())
            request.setRawHeader("Authorization", authorization);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
        reply->deleteLater();
        Reply out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        out.json = QJsonDocument::fromJson(out.body).object();
        out.etag = reply->rawHeader("ETag");
        return out;
    }

    Reply get(const QString &path, const QByteArray &authorization = bearer(demoAccount().userId))
    {
        return send("GET", path, {}, authorization);
    }

    // The demo user's case rows by case id.
    QHash<QString, QJsonObject> caseRows(const QString &userId)
    {
        QHash<QString, QJsonObject> rows;
        for (const auto &v :
             get(u"users/"_s + userId + u"/cases"_s, bearer(userId)).json[u"cases"_s].toArray())
            rows.insert(v[u"id"_s].toString(), v.toObject());
        return rows;
    }

    local::ServiceStore store;
    local::LocalService service;
    QStringList console;

private:
    QNetworkAccessManager m_nam;
};

QString accessText(const QJsonValue &access)
{
    return access[u"document"_s].toString() + u'/' + access[u"report"_s].toString() + u'/' +
           access[u"contact"_s].toString();
}

// --- One request per operation: the path and verb are served, the reply has the record's keys. ---------

struct EndpointRow {
    const char *method;
    const char *path;
    const char *body;
    int status;
    std::vector<const char *> keys;
    bool anonymous = false;
};

void PrintTo(const EndpointRow &row, std::ostream *os) { *os << row.method << ' ' << row.path; }

const char *const kNewCase =
    R"({"contact":{"id":"","owner_id":"user-demo","first_name":"Ann","last_name":"Lee","email":null},)"
    R"("contact_spouse":{"id":"","owner_id":"user-demo","first_name":"","last_name":""},)"
    R"("date_created":"2024-06-01T10:00:00.000","date_updated":"2024-06-01T10:00:00.000",)"
    R"("id":"","name":"Ann Lee","owner_id":"user-demo","organization_id":"org-demo"})";
const char *const kReadAccess = R"({"document":"read","report":"read","contact":"read"})";
const char *const kNewReport = R"({"report_id":null,"file_ids":["file-mri"],"report_name":"Chronology 2",)"
                               R"("workflow":"medical_report","instruction":""})";

const EndpointRow kEndpoints[] = {
    // Account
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
    {"POST", "users/user-demo/invitations/acquire", R"({"token":"unknown"})", 200, {"status", "error"}},
    {"GET",
     "invitation/token/demo-invite-kim",
     "",
     200,
     {"id", "owner_id", "entity_type", "entity_id", "entity_name", "email"},
     true},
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
    // Cases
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
    // Documents
    {"POST",
     "users/user-demo/file/s3/multipart/upload_id",
     R"({"filename":"a.pdf"})",
     200,
     {"status", "upload_id", "upload_path"}},
    {"POST",
     "users/user-demo/folders",
     R"([{"active":true,"id":"","name":"My Folder","owner_id":"user-demo","parent_id":"case-kim"}])",
     200,
     {"status", "files", "folders"}},
    {"GET",
     "users/user-demo/"
     "case_folders_and_files?status=queue,ready,failed,protected&size=1000&parent_id=case-carter&file_token="
     "false",
     "",
     200,
     {"status", "files", "folders"}},
    {"GET",
     "users/user-demo/folders_and_files?status=queue,ready,failed,protected&size=1000&file_token=false",
     "",
     200,
     {"folders"}},
    {"GET",
     "users/user-demo/case/case-carter/files/file-er-visit,file-mri?status=ready&file_token=false",
     "",
     200,
     {"files"}},
    {"GET",
     "users/user-demo/files/file-retainer,file-discharge?status=ready&file_token=false",
     "",
     200,
     {"files"}},
    {"GET", "users/user-demo/case_files_labels?status=queue,ready&size=1000", "", 200, {"files_labels"}},
    {"GET", "users/user-demo/file/file-mri", "", 200, {"file"}},
    {"POST",
     "users/user-demo/file/file-mri",
     R"({"id":"file-mri","labels":["Imaging"],"name":"MRI.pdf"})",
     200,
     {}},
    {"POST", "users/user-demo/batch/files", R"({"files":[{"id":"file-mri","labels":[]}]})", 200, {}},
    {"POST",
     "users/user-demo/batch/download",
     R"({"file_ids":["file-mri"],"folder_ids":[]})",
     200,
     {"status", "download_token"}},
    {"DELETE", "users/user-demo/files", R"({"files_ids":["file-mri"],"folder_ids":[]})", 200, {}},
    // Report creation
    {"POST", "users/user-demo/case/case-carter/report", kNewReport, 200, {}},
    {"POST", "users/user-demo/case/case-kim/report", kNewReport, 402, {"detail"}},
    {"GET", "users/user-demo/case/case-carter/reports", "", 200, {"reports"}},
    {"DELETE", "users/user-demo/case/case-carter/report/report-carter-chronology", "", 200, {}},
    {"GET", "api/v1/report-template?status=active", "", 200, {"ok", "data"}},
    {"GET", "api/v1/report-template/tpl-medical?data=true", "", 200, {"ok", "data"}},
    {"POST",
     "api/v1/report-template",
     R"({"report_type":"medical","request":"Spine only"})",
     200,
     {"ok", "data"}},
    {"POST",
     "api/v1/report-template/tpl-medical",
     R"({"report_type":"medical","request":"x"})",
     403,
     {"ok", "error"}},
    // Report list and detail
    {"GET", "users/user-demo/case/case-carter/report/report-carter-chronology", "", 200, {"report"}},
    {"GET",
     "users/user-demo/case/case-carter/report/report-carter-chronology/download/status",
     "",
     200,
     {"status", "report_id"}},
    {"PUT",
     "users/user-demo/case/case-carter/report/report-carter-chronology/section",
     R"({"header":"Notes","markdown":"x"})",
     200,
     {}},
    {"DELETE",
     "users/user-demo/case/case-carter/report/report-carter-chronology/section",
     R"({"header":"Providers"})",
     200,
     {}},
    {"PUT",
     "users/user-demo/case/case-carter/report/report-carter-chronology/order",
     R"({"markdown":[{"header":"Providers"},{"header":"Summary"},{"header":"Treatment Timeline"}]})",
     200,
     {}},
    {"GET", "users/user-demo/case/case-carter/files?status=ready", "", 200, {"folders"}},
    {"GET", "users/user-demo/case/case-carter/conversations?type=report", "", 200, {"conversations"}},
    {"POST",
     "users/user-demo/case/case-carter/conversations",
     R"({"id":null,"name":"Chat","report_id":"report-carter-chronology"})",
     200,
     {"conversation"}},
    {"GET",
     "users/user-demo/case/case-carter/conversations/conv-carter-report/messages?size=100",
     "",
     200,
     {"messages"}},
    // Research
    {"GET", "users/user-demo/files?status=ready", "", 200, {"folders"}},
    {"GET", "users/user-demo/cases/files?status=ready", "", 200, {"folders"}},
    {"GET", "users/user-demo/conversations?type=file", "", 200, {"conversations"}},
    {"POST",
     "users/user-demo/conversations",
     R"({"id":null,"name":"New","file_ids":["file-mri"]})",
     200,
     {"conversation"}},
    {"DELETE", "users/user-demo/conversations/conv-demo-research", "", 200, {}},
    {"GET", "users/user-demo/conversations/conv-demo-research/messages?size=100", "", 200, {"messages"}},
    // Organizations, groups, invitations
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
    {"GET", "users/user-demo/invitations", "", 200, {"groups", "organizations", "cases"}},
    {"POST", "users/user-demo/invitations/unknown/respond", R"({"accept":true})", 404, {"detail"}},
    // Subscription, usage, referral
    {"GET", "users/user-demo/organizations/org-demo/subscriptions", "", 200, {"subscriptions"}},
    {"POST",
     "users/user-demo/organizations/org-demo/subscriptions/sub-org-demo",
     R"({"price_id":"price-team-month","quantity":3})",
     200,
     {}},
    {"GET", "users/user-demo/organizations/org-demo/prices", "", 200, {"prices"}},
    {"POST",
     "users/user-demo/organizations/org-demo/prices/price-team-month/session",
     R"({"quantity":2,"promo_code":null})",
     200,
     {"checkout_url", "session_id"}},
    {"GET", "users/user-demo/organizations/org-demo/sessions/unknown", "", 404, {"detail"}},
    {"GET",
     "users/user-demo/organizations/org-demo/credits",
     "",
     200,
     {"available_credits", "monthly_credits"}},
    {"GET",
     "users/user-demo/organizations/org-demo/"
     "usage?start_date=2024-05-01T00:00:00.000Z&end_date=2024-06-01T00:00:00.000Z",
     "",
     200,
     {"total_credits_used", "user_credits_used", "start_date", "end_date", "history"}},
    {"GET", "users/user-demo/referral/codes", "", 200, {"codes"}},
    {"GET", "users/user-demo/referral/history", "", 200, {"history"}},
};

class RestEndpoints : public RestApiTest, public ::testing::WithParamInterface<EndpointRow> {};

TEST_P(RestEndpoints, AnswersWithTheRecordKeys)
{
    const auto &row = GetParam();
    const Reply reply = send(row.method, QString::fromUtf8(row.path), row.body,
                             row.anonymous ? QByteArray() : bearer(demoAccount().userId));
    ASSERT_EQ(reply.status, row.status) << reply.body.constData();
    for (const char *key : row.keys)
        EXPECT_TRUE(reply.json.contains(QLatin1String(key))) << key << " in " << reply.body.constData();
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, RestEndpoints, ::testing::ValuesIn(kEndpoints));

// --- Who may call -----------------------------------------------------------------------------------

TEST_F(RestApiTest, RefusesMissingOrForeignTokensAndLetsTheOpenEndpointsThrough)
{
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
    const QString outsider = store.signIn(u"+15555550144"_s);
    store.addGrant({{}, u"case-carter"_s, {}, outsider, {}, local::Access::all(u"write"_s), true, {}});
    EXPECT_EQ(send("POST", u"users/"_s + outsider + u"/case"_s,
                   R"({"id":"case-carter","name":"John Carter","organization_id":"org-demo"})",
                   bearer(outsider))
                  .status,
              200);
}

// --- The seed --------------------------------------------------------------------------------------

TEST_F(RestApiTest, DemoSeedListsOwnedCasesAndCasesSharedThroughAUserAndAGroup)
{
    EXPECT_EQ(store.fixedSmsCode(demoAccount().phone), demoAccount().smsCode);
    EXPECT_EQ(store.fixedSmsCode(secondAccount().phone), secondAccount().smsCode);
    EXPECT_FALSE(store.fixedSmsCode(u"+15555550199"_s));

    const auto rows = caseRows(demoAccount().userId);
    const QList<std::tuple<QString, QString, QString>> expected{
        {u"case-carter"_s, u"owner"_s, u"write/write/write"_s},
        {u"case-lopez"_s, u"owner"_s, u"write/write/write"_s},
        {u"case-kim"_s, u"owner"_s, u"write/write/write"_s},
        {u"case-stone"_s, u"user"_s, u"write/read/none"_s},
        {u"case-patel"_s, u"group"_s, u"read/none/write"_s},
    };
    EXPECT_EQ(rows.size(), expected.size());
    for (const auto &[id, type, access] : expected) {
        const auto permission = rows.value(id)[u"permission"_s];
        EXPECT_EQ(permission[u"type"_s].toString(), type) << id.toStdString();
        EXPECT_EQ(accessText(permission[u"access"_s]), access) << id.toStdString();
        EXPECT_FALSE(permission[u"id"_s].toString().isEmpty()) << id.toStdString();
    }

    const auto modules =
        get(u"users/user-second/modules"_s, bearer(secondAccount().userId)).json[u"modules"_s];
    EXPECT_TRUE(modules[u"cases"_s].toBool());
    EXPECT_FALSE(modules[u"organizations"_s].toBool());
}

TEST_F(RestApiTest, LoadsASeedFileAndKeepsTheStoreWhenTheFileIsBroken)
{
    QTemporaryFile good, broken;
    ASSERT_TRUE(good.open() && broken.open());
    good.write(R"({"users":[{"id":"u1","phone":"+15550001111","sms_code":"111111","email":"u1@x.test"}],
                   "cases":[{"id":"c1","name":"A B","owner_id":"u1"}]})");
    broken.write(R"({"cases":[{"id":"c2","owner_id":"ghost"}]})");
    good.close();
    broken.close();

    EXPECT_EQ(local::loadSeedFile(store, good.fileName()), std::nullopt);
    EXPECT_EQ(store.fixedSmsCode(u"+15550001111"_s), u"111111"_s);
    EXPECT_FALSE(store.isRegistered(demoAccount().phone));
    EXPECT_EQ(caseRows(u"u1"_s).keys(), QList<QString>{u"c1"_s});

    const auto error = local::loadSeedFile(store, broken.fileName());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"ghost"_s)) << error->toStdString();
    EXPECT_TRUE(local::loadSeedFile(store, u"/nonexistent/seed.json"_s));
    EXPECT_TRUE(store.isRegistered(u"+15550001111"_s));
}

// --- Account ---------------------------------------------------------------------------------------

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
        const auto reply = get(u"users/validate/"_s + QString::fromUtf8(row.encoded), {});
        EXPECT_EQ(reply.json[u"valid"_s].toBool(), row.valid) << row.encoded;
    }
    const QString uid = store.signIn(u"+15555550199"_s);
    EXPECT_EQ(store.signIn(u"+15555550199"_s), uid);
    EXPECT_TRUE(get(u"users/validate/+15555550199"_s, {}).json[u"valid"_s].toBool());
}

TEST_F(RestApiTest, MeetsAUserFirstSignedInByTheIdentityServiceWithItsNumber)
{
    const QByteArray token =
        "Bearer " + jwt({{u"user_id"_s, u"fresh-user"_s}, {u"phone_number"_s, u"+15555550133"_s}});
    const auto setting = get(u"users/fresh-user/setting"_s, token).json[u"setting"_s];
    EXPECT_EQ(setting[u"owner_id"_s].toString(), u"fresh-user"_s);
    EXPECT_EQ(setting[u"mobile_number"_s].toString(), u"+15555550133"_s);
    // Signed in is not signed up: the number counts as registered once a sign-up profile is imported.
    EXPECT_FALSE(get(u"users/validate/+15555550133"_s, {}).json[u"valid"_s].toBool());
    const QString profileId = send("POST", u"signup/profile"_s, R"({"user_name":"Fresh User"})", {})
                                  .json[u"profile_id"_s]
                                  .toString();
    EXPECT_EQ(send("POST", u"signup/users/fresh-user/profile/"_s + profileId + u"/import"_s, "{}", token)
                  .json[u"user_id"_s]
                  .toString(),
              u"fresh-user"_s);
    EXPECT_TRUE(get(u"users/validate/+15555550133"_s, {}).json[u"valid"_s].toBool());
    EXPECT_EQ(store.testPhoneNumbers().value(demoAccount().phone), demoAccount().smsCode);
}

TEST_F(RestApiTest, WritesSettingsAtSettingsAndReadsThemAtSetting)
{
    const auto written = send("POST", u"users/user-demo/settings"_s,
                              R"({"owner_id":"user-demo","name":"Dana Q","mobile_number":"+15555550100",)"
                              R"("email":"dana.q@demo.test","referrer":null,"website_visitor_id":null,)"
                              R"("website_visitor_ip":null})");
    EXPECT_EQ(written.json[u"setting"_s][u"name"_s].toString(), u"Dana Q"_s);

    const auto setting = get(u"users/user-demo/setting"_s).json[u"setting"_s];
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
    const auto code = store.emailCode(u"new@demo.test"_s);
    ASSERT_TRUE(code);
    EXPECT_TRUE(console.last().contains(*code));

    const auto wrong = send("POST", u"users/user-demo/email/verification/confirm"_s,
                            R"({"new_email":"new@demo.test","verification_code":"x"})");
    EXPECT_EQ(wrong.json[u"status"_s].toString(), u"failed"_s);
    const auto right =
        send("POST", u"users/user-demo/email/verification/confirm"_s,
             QJsonDocument(QJsonObject{{u"new_email"_s, u"new@demo.test"_s}, {u"verification_code"_s, *code}})
                 .toJson());
    EXPECT_FALSE(right.json.contains(u"status"_s));
    EXPECT_EQ(get(u"users/user-demo/setting"_s).json[u"setting"_s][u"email"_s].toString(),
              u"new@demo.test"_s);
}

TEST_F(RestApiTest, ImportsASignupProfileIntoANewAccountWithItsOrganization)
{
    const QString uid = store.signIn(u"+15555550177"_s);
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

TEST_F(RestApiTest, RecordsUsageEventsForTests)
{
    send(
        "POST", u"api/v1/track/event"_s,
        R"({"event":"vs_user_case_created","origin":"windows-desktop","path":"/home/cases","data":{"n":[1,2]}})");
    ASSERT_EQ(store.data().usageEvents.size(), 1);
    const auto &event = store.data().usageEvents.first();
    EXPECT_EQ(event.userId, demoAccount().userId);
    EXPECT_EQ(event.event, u"vs_user_case_created"_s);
    EXPECT_EQ(event.path, u"/home/cases"_s);
    EXPECT_EQ(event.data[u"n"_s].toArray().size(), 2);
}

// --- Invitations -----------------------------------------------------------------------------------

TEST_F(RestApiTest, InvitationLinkResolvesWithoutTokenAndIsAcquiredOnce)
{
    send("POST", u"users/user-demo/organizations/org-demo/invite"_s, R"({"emails":["Newbie@Firm.test"]})");
    const auto *link = store.shareLinkFor(u"newbie@firm.test"_s);
    ASSERT_TRUE(link);
    EXPECT_TRUE(console.last().contains(link->token));

    const auto info = get(u"invitation/token/"_s + link->token, {});
    EXPECT_EQ(info.json[u"email"_s].toString(), u"newbie@firm.test"_s);
    EXPECT_EQ(info.json[u"entity_type"_s].toString(), u"org"_s);
    EXPECT_EQ(info.json[u"entity_id"_s].toString(), u"org-demo"_s);
    EXPECT_EQ(info.json[u"entity_name"_s].toString(), u"Whitfield & Ortega LLP"_s);
    EXPECT_EQ(get(u"invitation/token/no-such-token"_s, {}).status, 404);

    const QString token = link->token;
    const QString uid = store.signIn(u"+15555550166"_s);
    const QByteArray body = QJsonDocument(QJsonObject{{u"token"_s, token}}).toJson();
    EXPECT_EQ(
        send("POST", u"users/"_s + uid + u"/invitations/acquire"_s, body, bearer(uid)).json[u"status"_s],
        u"success"_s);
    EXPECT_EQ(send("POST", u"users/user-second/invitations/acquire"_s, body, bearer(secondAccount().userId))
                  .json[u"status"_s],
              u"failed"_s);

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
    const auto orgs =
        get(u"users/"_s + uid + u"/organizations"_s, bearer(uid)).json[u"organizations"_s].toArray();
    ASSERT_EQ(orgs.size(), 1);
    EXPECT_EQ(orgs[0][u"user_role"_s].toString(), u"member"_s);
    EXPECT_TRUE(
        get(u"users/"_s + uid + u"/invitations"_s, bearer(uid)).json[u"organizations"_s].toArray().isEmpty());
}

// --- Cases and permissions -------------------------------------------------------------------------

TEST_F(RestApiTest, CreatesListsReplacesAndDeletesACase)
{
    const auto created = send("POST", u"users/user-demo/case"_s, kNewCase);
    const auto record = created.json[u"case"_s];
    const QString id = record[u"id"_s].toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(record[u"contact"_s][u"first_name"_s].toString(), u"Ann"_s);
    EXPECT_EQ(record[u"contact"_s].toObject().size(), 24);
    EXPECT_FALSE(record[u"contact"_s][u"id"_s].toString().isEmpty());
    EXPECT_EQ(record[u"organization_id"_s].toString(), u"org-demo"_s);

    const auto row = caseRows(demoAccount().userId).value(id);
    EXPECT_EQ(row[u"name"_s].toString(), u"Ann Lee"_s);
    EXPECT_EQ(row[u"permission"_s][u"type"_s].toString(), u"owner"_s);

    auto replacement = QJsonDocument::fromJson(kNewCase).object();
    replacement[u"id"_s] = id;
    replacement[u"name"_s] = u"Ann Lee-Park"_s;
    auto contact = record[u"contact"_s].toObject();
    contact[u"last_name"_s] = u"Lee-Park"_s;
    contact[u"social_security_number"_s] = u"123-45-6789"_s;
    replacement[u"contact"_s] = contact;
    EXPECT_EQ(send("POST", u"users/user-demo/case"_s, QJsonDocument(replacement).toJson()).status, 200);

    const auto stored = get(u"users/user-demo/case/"_s + id).json[u"case"_s];
    EXPECT_EQ(stored[u"name"_s].toString(), u"Ann Lee-Park"_s);
    EXPECT_EQ(stored[u"contact"_s][u"social_security_number"_s].toString(), u"123-45-6789"_s);
    EXPECT_EQ(stored[u"contact"_s][u"id"_s], record[u"contact"_s][u"id"_s]);
    EXPECT_EQ(caseRows(demoAccount().userId).size(), 6);

    EXPECT_EQ(send("DELETE", u"users/user-demo/case/"_s + id).status, 200);
    EXPECT_FALSE(caseRows(demoAccount().userId).contains(id));
    EXPECT_EQ(get(u"users/user-demo/case/"_s + id).status, 404);
}

TEST_F(RestApiTest, SharesACaseWithAGroupAndAUserThenUpdatesAndRemovesTheGrants)
{
    const QString sam = secondAccount().userId;
    QString path = u"users/user-demo/case/case-kim/permissions"_s;
    EXPECT_FALSE(caseRows(sam).contains(u"case-kim"_s));

    send(
        "POST", path,
        R"({"groups":[{"group_id":"group-litigation","access":{"document":"write","report":"read","contact":"none"}}],"users":null})");
    EXPECT_EQ(caseRows(sam).value(u"case-kim"_s)[u"permission"_s][u"type"_s].toString(), u"group"_s);

    send("POST", path,
         QByteArray(R"({"groups":null,"users":[{"user_id":null,"email":"Sam@Demo.Vesparo.test","access":)") +
             kReadAccess + "}]}");
    auto grants = get(path).json;
    ASSERT_EQ(grants[u"groups"_s].toArray().size(), 1);
    EXPECT_EQ(grants[u"groups"_s][0][u"name"_s].toString(), u"Litigation Team"_s);
    QJsonObject samGrant;
    for (const auto &u : grants[u"users"_s].toArray()) {
        if (u[u"user_id"_s] == sam)
            samGrant = u.toObject();
    }
    EXPECT_EQ(samGrant[u"status"_s].toString(), u"pending"_s);
    EXPECT_EQ(samGrant[u"email"_s].toString(), u"sam@demo.vesparo.test"_s);

    // Sam accepts the case invitation; the personal grant then decides Sam's access.
    const auto invitation = get(u"users/user-second/invitations"_s, bearer(sam)).json[u"cases"_s][0];
    EXPECT_EQ(invitation[u"id"_s].toString(), u"case-kim"_s);
    send("POST",
         u"users/user-second/invitations/"_s + invitation[u"invitation_id"_s].toString() + u"/respond"_s,
         R"({"accept":true})", bearer(sam));
    EXPECT_EQ(caseRows(sam).value(u"case-kim"_s)[u"permission"_s][u"type"_s].toString(), u"user"_s);

    const QString grantId = samGrant[u"id"_s].toString();
    send("POST", path + u'/' + grantId,
         R"({"access":{"document":"none","report":"write","contact":"read"}})");
    EXPECT_EQ(accessText(caseRows(sam).value(u"case-kim"_s)[u"permission"_s][u"access"_s]),
              u"none/write/read"_s);
    EXPECT_EQ(send("POST", path + u'/' + grantId, R"({"access":{"document":"all"}})").status, 400);

    EXPECT_EQ(send("DELETE", path + u'/' + grantId).status, 200);
    const auto fallback = caseRows(sam).value(u"case-kim"_s)[u"permission"_s];
    EXPECT_EQ(fallback[u"type"_s].toString(), u"group"_s);

    // Leaving a case held through a group leaves the group's grant in place for the others.
    EXPECT_EQ(send("DELETE",
                   path.replace(u"user-demo"_s, u"user-second"_s) + u'/' + fallback[u"id"_s].toString(), {},
                   bearer(sam))
                  .status,
              200);
    EXPECT_FALSE(caseRows(sam).contains(u"case-kim"_s));
    EXPECT_EQ(get(u"users/user-demo/case/case-kim/permissions"_s).json[u"groups"_s].toArray().size(), 1);
}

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
    EXPECT_EQ(caseRows(demoAccount().userId).value(u"case-nguyen"_s)[u"permission"_s][u"id"_s].toString(),
              grantId);

    send("POST", u"users/user-second/cases/permissions/"_s + grantId,
         R"({"access":{"document":"write","report":"none","contact":"none"}})", bearer(sam));
    EXPECT_EQ(
        accessText(caseRows(demoAccount().userId).value(u"case-nguyen"_s)[u"permission"_s][u"access"_s]),
        u"write/none/none"_s);
    send("DELETE", u"users/user-second/cases/permissions/"_s + grantId, {}, bearer(sam));
    EXPECT_FALSE(caseRows(demoAccount().userId).contains(u"case-nguyen"_s));
}

TEST_F(RestApiTest, CreatesAFolderAtACaseRootAndListsTheUserTree)
{
    const auto created =
        send("POST", u"users/user-demo/folders"_s,
             R"([{"active":true,"id":"","name":"My Folder","owner_id":"user-demo","parent_id":"case-kim"},)"
             R"({"active":true,"id":"","name":"Second","owner_id":"user-demo","parent_id":"case-kim"}])");
    EXPECT_EQ(created.json[u"folders"_s].toArray().size(), 2);
    const auto listing = get(
        u"users/user-demo/case_folders_and_files?status=queue,ready,failed,protected&size=1000&parent_id=case-kim&file_token=false"_s);
    QStringList names;
    for (const auto &f : listing.json[u"folders"_s].toArray())
        names.append(f[u"name"_s].toString());
    EXPECT_EQ(names, (QStringList{u"My Folder"_s, u"My Folder"_s, u"Second"_s}));

    const auto top =
        get(u"users/user-demo/folders_and_files?status=queue,ready&size=1000&file_token=false"_s);
    EXPECT_EQ(top.json[u"folders"_s][0][u"id"_s].toString(), demoAccount().userId);
    EXPECT_EQ(top.json[u"folders"_s][1][u"id"_s].toString(), u"0"_s);
    const auto cases =
        get(u"users/user-demo/folders_and_files?status=ready&size=1000&parent_id=0&file_token=false"_s);
    EXPECT_EQ(cases.json[u"folders"_s].toArray().size(), 5);
    const auto own =
        get(u"users/user-demo/folders_and_files?status=ready&parent_id=user-demo&file_token=false"_s);
    EXPECT_EQ(own.json[u"folders"_s][0][u"name"_s].toString(), u"Forms"_s);
}

TEST_F(RestApiTest, ListsTheLabelsOfReachableFilesOnly)
{
    const auto labels = [this](const QString &userId) {
        return get(u"users/"_s + userId + u"/case_files_labels?status=queue,ready&size=1000"_s,
                   bearer(userId))
            .json[u"files_labels"_s]
            .toArray();
    };
    EXPECT_TRUE(labels(demoAccount().userId).contains(u"Engagement"_s)); // the demo user's own file
    EXPECT_FALSE(labels(secondAccount().userId).contains(u"Engagement"_s));
    EXPECT_TRUE(labels(secondAccount().userId).contains(u"Imaging"_s)); // a case shared with the second user
}

// --- Part uploads ----------------------------------------------------------------------------------

TEST_F(RestApiTest, UploadsPartsToPresignedAddressesAndCompletesIntoAFolder)
{
    const auto acquired =
        send("POST", u"users/user-demo/file/s3/multipart/upload_id"_s, R"({"filename":"scan.pdf"})");
    const QString uploadId = acquired.json[u"upload_id"_s].toString();
    const QString uploadPath = acquired.json[u"upload_path"_s].toString();
    ASSERT_TRUE(uploadPath.contains(u'/'));

    const QList<QByteArray> chunks{QByteArray(6000, 'a'), QByteArray("tail")};
    QJsonArray parts;
    for (int n = 1; n <= chunks.size(); ++n) {
        const auto presigned = get(u"users/user-demo/file/s3/multipart/presign_url/"_s + uploadId + u'/' +
                                   QString::number(n) + u'/' + uploadPath);
        EXPECT_EQ(presigned.json[u"status"_s].toString(), u"created"_s);
        const QString url = presigned.json[u"presigned_url"_s].toString();
        ASSERT_TRUE(url.startsWith(service.rootUrl() + u"/storage/"_s)) << url.toStdString();

        QString tampered = url;
        tampered.replace(tampered.size() - 4, 4, u"0000"_s);
        EXPECT_EQ(send("PUT", tampered, chunks[n - 1], {}).status, 403);

        const auto put = send("PUT", url, chunks[n - 1], {});
        EXPECT_EQ(put.status, 200);
        const QByteArray md5 = QCryptographicHash::hash(chunks[n - 1], QCryptographicHash::Md5).toHex();
        EXPECT_EQ(put.etag, '"' + md5 + '"');
        parts.append(QJsonObject{{u"part_number"_s, n}, {u"etag"_s, QString::fromLatin1(md5)}});
    }

    const QString complete = u"users/user-demo/folders/folder-carter-medical/file/s3/multipart/upload_id/"_s +
                             uploadId + u"/none"_s;
    QJsonObject request{{u"filename"_s, u"scan.pdf"_s},
                        {u"parts"_s, QJsonArray{QJsonObject{{u"part_number"_s, 1}, {u"etag"_s, u"bad"_s}}}},
                        {u"path"_s, uploadPath}};
    EXPECT_EQ(send("POST", complete, QJsonDocument(request).toJson()).status, 400);

    request[u"parts"_s] = parts;
    const auto done = send("POST", complete, QJsonDocument(request).toJson());
    EXPECT_EQ(done.json[u"status"_s].toString(), u"upserted"_s);
    const auto file = done.json[u"files"_s][0];
    EXPECT_EQ(file[u"size"_s].toInteger(), 6004);
    EXPECT_EQ(file[u"parent_id"_s].toString(), u"folder-carter-medical"_s);
    EXPECT_EQ(send("POST", complete, QJsonDocument(request).toJson()).status, 404); // the upload is spent

    const auto listing =
        get(u"users/user-demo/case_folders_and_files?status=ready&parent_id=folder-carter-medical"_s);
    QStringList names;
    for (const auto &f : listing.json[u"files"_s].toArray())
        names.append(f[u"name"_s].toString());
    EXPECT_TRUE(names.contains(u"scan.pdf"_s));
}

} // namespace
} // namespace vesparo
