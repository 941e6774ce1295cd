/*
 * Tests the local service's sign-in, bearer checks, fault controls, request journal and app meta
 * file over HTTP. The fixture starts the service and adds one open route and one that needs a
 * bearer. Most requests go through a helper that waits for the finished reply, so they run
 * strictly one after another. Signing in takes two such requests, the second carrying the session
 * handle from the first. Tests also set up the service in process, and some repeat the same
 * control through its __test addresses.
 */
#include "local_service.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct Answer {
    int status = 0;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so a look-up in it finds nothing and
    // the comparison fails without a crash.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class LocalServiceControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port; a result of 0 means the service did not
        // start, and the test body is then skipped.
        ASSERT_NE(service.start(0), 0);
        // Only GET is registered on this path, which is why a POST to it is answered 405 below.
        service.route("GET", u"users/{userId}/cases"_s,
                      [](const local::HttpRequest &, const local::PathParams &) {
                          return local::HttpResponse::json(200, R"({"cases":[]})");
                      });
        // The handler echoes the user id it is handed, so a test can see whom the service
        // recognised.
        service.routeAuthed("GET", u"users/{userId}/private"_s,
                            [](const local::HttpRequest &, const local::PathParams &, const QString &userId) {
                                return local::HttpResponse::json(200,
                                                                 R"({"user":")" + userId.toUtf8() + "\"}");
                            });
    }

    Answer call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                const QByteArray &authorization = {})
    {
        QNetworkRequest request(QUrl(service.rootUrl() + u'/' + path));
        // Keeps the client to HTTP/1.1.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        // An empty value sends no Authorization header at all, which is the missing-bearer case.
        if (!authorization.isEmpty())
            request.setRawHeader("Authorization", authorization);
        QNetworkReply *reply = nam.sendCustomRequest(request, method, body);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a time-out is recorded
        // and the code goes on. Without an HTTP answer the status is 0.
        EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); })) << path.toStdString();
        // This only schedules the deletion, so the reply can still be read on the next line.
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

    // Signs a number in through the identity calls; gives the sign-in reply.
    QJsonObject signIn(const QString &phone, const QString &code)
    {
        const auto sent = call("POST", u"identitytoolkit/v1/accounts:sendVerificationCode?key=k"_s,
                               R"({"phoneNumber":")" + phone.toUtf8() + R"(","recaptchaToken":""})");
        const QString sessionInfo = sent.json().value(u"sessionInfo"_s).toString();
        // The values are pasted into the JSON without escaping, so phone and code must hold no
        // quotes or backslashes.
        return call("POST", u"identitytoolkit/v1/accounts:signInWithPhoneNumber?key=k"_s,
                    R"({"sessionInfo":")" + sessionInfo.toUtf8() + R"(","code":")" + code.toUtf8() + "\"}")
            .json();
    }

    local::LocalService service;
    // Declared after the service and therefore destroyed before it.
    QNetworkAccessManager nam;
};

TEST_F(LocalServiceControlsTest, SmsCodesAreFixedForTestNumbersAndRandomOtherwise)
{
    service.identity().setTestPhoneNumber(u"+15550000001"_s, u"111111"_s);
    QStringList printed;
    service.identity().setSmsSink(
        [&](const QString &phone, const QString &code) { printed << phone + u' ' + code; });

    const auto first = signIn(u"+15550000001"_s, u"111111"_s);
    EXPECT_FALSE(first.value(u"idToken"_s).toString().isEmpty());
    // The lifetime is a string of seconds, not a number.
    EXPECT_EQ(first.value(u"expiresIn"_s), u"3600"_s);
    EXPECT_TRUE(printed.isEmpty()) << "test numbers print nothing";

    const auto sent = call("POST", u"identitytoolkit/v1/accounts:sendVerificationCode?key=k"_s,
                           R"({"phoneNumber":"+15550000002","recaptchaToken":""})");
    ASSERT_EQ(printed.size(), 1);
    // An entry is the phone, a space and the code; section 1 onwards is the code alone.
    const QString code = printed[0].section(u' ', 1);
    EXPECT_EQ(code.size(), 6);
    EXPECT_EQ(service.identity().lastCode(u"+15550000002"_s), code);
    const QByteArray handle = sent.json().value(u"sessionInfo"_s).toString().toUtf8();
    // Seven characters can never equal the six-character code, so a random code cannot make this
    // pass by chance.
    const auto wrong = call("POST", u"identitytoolkit/v1/accounts:signInWithPhoneNumber?key=k"_s,
                            R"({"sessionInfo":")" + handle + R"(","code":"000000x"})");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.json().value(u"error"_s).toObject().value(u"message"_s), u"INVALID_CODE"_s);
    EXPECT_EQ(call("POST", u"identitytoolkit/v1/accounts:sendVerificationCode"_s,
                   R"({"phoneNumber":"+15550000002"})")
                  .status,
              400)
        << "no API key";
}

TEST_F(LocalServiceControlsTest, RestAnswers401ToAMissingExpiredOrForeignBearer)
{
    service.identity().setTestPhoneNumber(u"+15550000003"_s, u"123456"_s);
    const auto signedIn = signIn(u"+15550000003"_s, u"123456"_s);
    const QString userId = signedIn.value(u"localId"_s).toString();
    const QByteArray token = signedIn.value(u"idToken"_s).toString().toUtf8();
    const QString path = u"users/"_s + userId + u"/private"_s;

    local::LocalService other;
    // The same phone and user id in a second service: the token names the right user and differs
    // in who issued it. The second service is never started, as only its identity part is needed.
    const auto &stranger = other.identity().ensureUser(u"+15550000003"_s, userId);
    const QByteArray foreign = other.identity().issueIdToken(stranger).toUtf8();

    // With a lifetime of zero the token has expired by the time it is used. The lifetime is put
    // back straight after, since the refresh below expects 3600.
    service.identity().setTokenLifetime(std::chrono::seconds(0));
    const QByteArray expired = service.identity().issueIdToken(*service.identity().userById(userId)).toUtf8();
    service.identity().setTokenLifetime(std::chrono::seconds(3600));

    // The Basic row carries a good token, so the scheme itself must be checked. The last row sends
    // that token as a Bearer and gets 200, which shows that the refusals above come from the
    // header and not from the user or the route.
    const std::vector<std::pair<QByteArray, int>> cases{
        {{}, 401},
        {"Bearer", 401},
        {"Bearer not.a.jwt", 401},
        {"Bearer " + foreign, 401},
        {"Bearer " + expired, 401},
        {"Basic " + token, 401},
        {"Bearer " + token, 200},
    };
    for (const auto &[authorization, status] : cases)
        EXPECT_EQ(call("GET", path, {}, authorization).status, status) << authorization.toStdString();
    EXPECT_EQ(call("GET", path, {}, "Bearer " + token).json().value(u"user"_s), userId);

    // Expiring every token now; the refresh token still buys a new one.
    EXPECT_EQ(call("POST", u"__test/tokens/expire"_s).status, 200);
    EXPECT_EQ(call("GET", path, {}, "Bearer " + token).status, 401);
    const auto refreshed = call("POST", u"securetoken/v1/token?key=k"_s,
                                R"({"grant_type":"refresh_token","refresh_token":")" +
                                    signedIn.value(u"refreshToken"_s).toString().toUtf8() + "\"}")
                               .json();
    // The refresh reply spells its fields user_id, id_token and expires_in, unlike localId,
    // idToken and expiresIn in the sign-in reply.
    EXPECT_EQ(refreshed.value(u"user_id"_s), userId);
    EXPECT_EQ(refreshed.value(u"expires_in"_s), u"3600"_s);
    EXPECT_EQ(call("GET", path, {}, "Bearer " + refreshed.value(u"id_token"_s).toString().toUtf8()).status,
              200);
    EXPECT_EQ(
        call("POST", u"securetoken/v1/token?key=k"_s, R"({"grant_type":"refresh_token","refresh_token":"x"})")
            .status,
        400);
}

TEST_F(LocalServiceControlsTest, FaultsPlayOnTheNextMatchingRequestsAndEveryRequestIsRecorded)
{
    // {id} stands for any one segment, so u1 and u2 draw on the same count of two. The POST does
    // not use it up: the answers run 405, 503, 503, then 200 from the route.
    service.injectFault({.path = u"users/{id}/cases"_s, .method = "GET", .count = 2, .status = 503});
    EXPECT_EQ(call("POST", u"users/u1/cases"_s).status, 405) << "another method is not affected";
    EXPECT_EQ(call("GET", u"users/u1/cases"_s).status, 503);
    EXPECT_EQ(call("GET", u"users/u2/cases"_s).status, 503);
    EXPECT_EQ(call("GET", u"users/u1/cases"_s).status, 200);

    // The same over HTTP, with a path that takes a whole subtree.
    EXPECT_EQ(call("POST", u"__test/faults"_s,
                   R"({"path":"users/*","status":418,"body":"{\"detail\":\"teapot\"}"})")
                  .status,
              200);
    const auto teapot = call("GET", u"users/u9/cases?size=5"_s);
    EXPECT_EQ(teapot.status, 418);
    EXPECT_EQ(teapot.json().value(u"detail"_s), u"teapot"_s);

    const auto &received = service.receivedRequests();
    // One POST and three GETs from the first part, then the teapot: requests answered by a fault
    // or refused with 405 count as well.
    ASSERT_EQ(received.size(), 5) << "controls are not recorded";
    EXPECT_EQ(received[4].method, "GET");
    EXPECT_EQ(received[4].path, u"users/u9/cases"_s);
    EXPECT_EQ(received[4].query, "size=5");
    EXPECT_EQ(received[4].header("content-type"), "application/json");
    const auto listed = QJsonDocument::fromJson(call("GET", u"__test/requests"_s).body).array();
    // Still five, as asking for the list is not recorded either.
    EXPECT_EQ(listed.size(), 5);
    EXPECT_EQ(listed.last().toObject().value(u"path"_s), u"users/u9/cases"_s);
}

// A held reply waits, however long, until it is released, in process or over HTTP; a held drop closes the
// connection only then.
TEST_F(LocalServiceControlsTest, HeldRepliesWaitUntilReleased)
{
    service.injectFault({.path = u"users/{id}/cases"_s, .method = "GET", .status = 503, .hold = true});
    // Built by hand because the helper waits for the reply to finish, which a held one does not do
    // until it is released.
    QNetworkRequest request(QUrl(service.rootUrl() + u"/users/u1/cases"_s));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    std::unique_ptr<QNetworkReply> held(nam.get(request));
    // The release below acts on replies already held, so the request must have reached the service
    // first.
    ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 1; }));
    // Gives a reply that was wrongly let through time to arrive before the check that none has.
    test::processEventsFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(held->isFinished());
    EXPECT_EQ(service.releaseHeld(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return held->isFinished(); }));
    EXPECT_EQ(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
    EXPECT_EQ(call("GET", u"users/u1/cases"_s).status, 200) << "played once";

    EXPECT_EQ(
        call("POST", u"__test/faults"_s, R"({"path":"users/*","method":"POST","drop":true,"hold":true})")
            .status,
        200);
    // The request object is used again, this time as a POST, which is the method the second fault
    // names.
    std::unique_ptr<QNetworkReply> dropped(nam.post(request, QByteArray("{}")));
    ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 1; }));
    EXPECT_FALSE(dropped->isFinished());
    // The control call is answered while the other reply is still held, and reports how many it
    // let go.
    const auto released = call("POST", u"__test/faults/release"_s);
    EXPECT_EQ(released.json().value(u"released"_s).toInt(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return dropped->isFinished(); }));
    // A dropped connection reaches the client as a network error, not as an HTTP status.
    EXPECT_NE(dropped->error(), QNetworkReply::NoError);
    EXPECT_EQ(service.heldCount(), 0);
}

TEST_F(LocalServiceControlsTest, ServesTheAppMetaFileThatTestsSet)
{
    const auto initial = call("GET", u"storage/v1/object/public/app-meta/app-version.json?t=1"_s);
    EXPECT_EQ(initial.status, 200);
    // A missing field would be undefined, which does not equal false, so this also proves that the
    // field is there.
    EXPECT_EQ(initial.json().value(u"under_maintenance"_s), false);

    service.appMeta().setContent(R"({"build":412,"under_maintenance":true})");
    // The short address serves the same content as the long one above, and the t parameter makes
    // no difference to it.
    EXPECT_EQ(call("GET", u"app-meta.json?t=2"_s).json().value(u"build"_s).toInt(), 412);
    EXPECT_EQ(call("PUT", u"__test/app-meta"_s, R"({"build":413})").status, 200);
    EXPECT_EQ(call("GET", u"app-meta.json"_s).json().value(u"build"_s).toInt(), 413);
}

} // namespace
} // namespace vesparo
