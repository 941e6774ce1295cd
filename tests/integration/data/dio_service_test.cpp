/*
 * Drives the HTTP client layer against an in-process service and checks both ends of each call:
 * the two log lines it writes, the bytes that reach the service, and the value or DioException the
 * caller gets. The fixture supplies the service, the client, a manual clock and the captured log
 * lines. Tests queue faults on the service before a call, start the call as a coroutine, and await
 * it; time-outs are reached by advancing the clock while the task is still pending. Both captured
 * lines and received requests accumulate, so tests that read them by position depend on clearing
 * the lines or on the order of the calls.
 */
#include "data/services/error_handling_service.h"

#include "support/session_fixture.h"

#include <QLoggingCategory>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// The routes here are registered without authentication, so most tests call them signed out. A
// test signs in only when it has to show what happens to a token.
class DioServiceTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the routes below are added to the service it
        // prepares.
        SessionFixture::SetUp();
        // One handler serves four methods and returns the last path segment as the name, so a
        // reply shows which call it belongs to: echo/b answers {"name":"b","ok":true}.
        for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"}) {
            service.route(method, u"echo/{name}"_s,
                          [](const local::HttpRequest &, const local::PathParams &p) {
                              return local::HttpResponse::json(
                                  200, R"({"name":")" + p.value(u"name"_s).toUtf8() + R"(","ok":true})");
                          });
        }
        // The keys come in the order b, a on purpose. QJsonObject sorts its keys, so the expected
        // log text {b: 1, a: 2} also checks that the logged reply keeps the order of the wire.
        service.route("GET", u"list"_s, [](const local::HttpRequest &, const local::PathParams &) {
            return local::HttpResponse::json(200, R"([{"b":1,"a":2},"x"])");
        });
        // Answers with an empty body and a quoted ETag, which is what the upload test reads back
        // from the reply's headers.
        service.route("PUT", u"bucket/{key}"_s, [](const local::HttpRequest &, const local::PathParams &) {
            local::HttpResponse r;
            r.headers.append(std::pair<QByteArray, QByteArray>("ETag", "\"abc\""));
            return r;
        });
    }

    QList<std::pair<QString, QString>> lineLog;
};

TEST_F(DioServiceTest, LogsOneLineBeforeAndOneAfterEachCall)
{
    const auto apiClient = DioClientType::apiDio;
    JsonMap body{{u"name"_s, u"Case A"_s}, {u"tags"_s, JsonList{JsonValue(1), JsonValue(u"x"_s)}}};
    // The call is kept as a function and not as a task, because a QCoro task starts running as
    // soon as it is created. This way each request starts inside the loop, after the lines were
    // cleared.
    struct Case {
        std::function<QCoro::Task<QJsonValue>()> call;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {[&] { return dio->get(u"echo/a?x=1&y=2"_s, apiClient); },
         {u"get echo/a?x=1&y=2, params null"_s,
          uR"(get echo/a?x=1&y=2, 200, response {"name":"a","ok":true})"_s}},
        {[&] { return dio->post(u"echo/b"_s, apiClient, body); },
         {u"post echo/b, params {name: Case A, tags: [1, x]}"_s,
          uR"(post echo/b, 200, response {"name":"b","ok":true})"_s}},
        {[&] {
             // A list as the top-level body: the log shows it unquoted as [{id: 1}], while the
             // service receives the JSON text [{"id":1}].
             return dio->post(u"echo/c"_s, apiClient, JsonList{JsonValue(JsonMap{{u"id"_s, 1}})});
         },
         {u"post echo/c, params [{id: 1}]"_s, uR"(post echo/c, 200, response {"name":"c","ok":true})"_s}},
        {[&] { return dio->put(u"echo/d"_s, apiClient, body); },
         {u"put echo/d, params {name: Case A, tags: [1, x]}"_s,
          uR"(put echo/d, 200, response {"name":"d","ok":true})"_s}},
        {[&] { return dio->del(u"echo/e"_s, apiClient); },
         {u"delete echo/e, params null"_s, uR"(delete echo/e, 200, response {"name":"e","ok":true})"_s}},
        {[&] {
             // The log line says "params null" although this DELETE has a body; the check on
             // sent[5] below shows that the body still goes out.
             return dio->del(u"echo/f"_s, apiClient, JsonMap{{u"ids"_s, JsonList{JsonValue(u"1"_s)}}});
         },
         {u"delete echo/f, params null"_s, uR"(delete echo/f, 200, response {"name":"f","ok":true})"_s}},
        {[&] { return dio->get(u"list"_s, DioClientType::apiDioNoJwt); },
         {u"get list, params null"_s, u"get list, 200, response [{b: 1, a: 2}, x]"_s}},
    };
    for (const auto &c : cases) {
        lines.clear();
        // Awaiting each call before the next one starts keeps the received requests in the order
        // of the cases, which the indexes below rely on.
        test::await(c.call());
        EXPECT_EQ(lines, c.lines);
    }

    // What went out: JSON bodies with their content type, the DELETE body too, nothing on GET.
    const auto &sent = service.receivedRequests();
    // Seven cases give seven requests, counted from zero: sent[1] is the POST with a map, sent[2]
    // the POST with a list, sent[5] the DELETE with a body. A repeated or additional request would
    // shift them.
    ASSERT_EQ(sent.size(), 7);
    EXPECT_EQ(sent[0].query, "x=1&y=2");
    EXPECT_EQ(sent[0].header("Content-Type"), "");
    EXPECT_EQ(sent[1].body, R"({"name":"Case A","tags":[1,"x"]})");
    EXPECT_EQ(sent[1].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[2].body, R"([{"id":1}])");
    EXPECT_EQ(sent[5].method, "DELETE");
    EXPECT_EQ(sent[5].body, R"({"ids":["1"]})");
    EXPECT_EQ(sent[5].header("Content-Type"), "application/json");
}

TEST_F(DioServiceTest, AFailedCallLogsOnlyTheLineBeforeAndHandsTheReplyToTheCaller)
{
    try {
        test::await(dio->get(u"cases/missing"_s, DioClientType::apiDioNoJwt));
        // FAIL leaves the test at once, so the check on the log below runs only after the expected
        // exception was caught.
        FAIL() << "a 404 must fail";
    } catch (const DioException &e) {
        EXPECT_EQ(e.type(), DioExceptionType::badResponse);
        ASSERT_TRUE(e.response());
        EXPECT_EQ(e.response()->statusCode, 404);
        EXPECT_EQ(e.response()->statusMessage, u"Not Found"_s);
        EXPECT_EQ(e.response()->data.toObject().value(u"detail"_s), u"not found"_s);
    }
    // Comparing the whole list, not just its first entry, proves that no second line was written
    // for the failed call.
    EXPECT_EQ(lines, QStringList{u"get cases/missing, params null"_s});
}

TEST_F(DioServiceTest, CredentialsNeverReachTheLog)
{
    signIn();
    service.route("GET", u"invitation/token/{token}"_s,
                  [](const local::HttpRequest &, const local::PathParams &) {
                      // The same secret is in the request path and in the reply, so both log lines
                      // of this call have to be masked.
                      return local::HttpResponse::json(200, R"({"email":"a@b.c","token":"inv-secret"})");
                  });
    service.route("GET", u"presign"_s, [](const local::HttpRequest &, const local::PathParams &) {
        return local::HttpResponse::json(
            200, R"({"presigned_url":"https://s3.example/k?X-Amz-Signature=sig-secret"})");
    });
    test::await(dio->get(u"invitation/token/inv-secret"_s, DioClientType::apiDioNoJwt));
    test::await(dio->post(u"echo/verify"_s, DioClientType::apiDio,
                          JsonMap{{u"new_email"_s, u"a@b.c"_s}, {u"verification_code"_s, u"code-secret"_s}}));
    test::await(dio->get(u"presign"_s, DioClientType::apiDio));
    // The secret sits in the query of a full address here, and the log replaces the whole query
    // with ***, not only the signature.
    test::await(
        dio->uploadData(service.rootUrl() + u"/bucket/k?X-Amz-Signature=upload-secret"_s, "bytes", 10800s));

    const QString all = lines.join(u'\n');
    for (const auto &secret : {u"inv-secret"_s, u"code-secret"_s, u"sig-secret"_s, u"upload-secret"_s,
                               provider->authInfo()->idToken})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString() << "\n" << all.toStdString();
    EXPECT_EQ(lines.value(0), u"get invitation/token/***, params null"_s);
    // Each finished call writes two lines, so the three calls before the upload fill indexes 0 to
    // 5 and the upload's first line is at 6. value() gives an empty string for a missing index,
    // which fails the comparison without stopping the test.
    EXPECT_EQ(lines.value(6), u"put "_s + service.rootUrl() + u"/bucket/k?***"_s);
}

TEST_F(DioServiceTest, RepliesNestedTooDeeplyToWalkNeitherCrashNorLeakAndShowTheirRawText)
{
    // Keeps the long lines off the console; the fixture still reads them.
    QLoggingCategory::setFilterRules(u"vesparo.info=false"_s);
    // Filter rules apply to the whole process, so the guard resets them however the test ends,
    // including an early exit through an exception.
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
    const QString meta = AppConfig::instance().appMetaUrl();
    // Two shapes far deeper than Qt's JSON parser accepts: bare arrays, and objects with a token
    // at the innermost level. The second can't be masked by walking a parsed tree, so the masking
    // has to work on the raw text.
    const std::vector<QByteArray> bodies{
        QByteArray("[").repeated(20'000) + QByteArray("]").repeated(20'000),
        QByteArray(R"({"a":)").repeated(10'000) + R"({"idToken":"t-secret"})" +
            QByteArray("}").repeated(10'000),
    };
    for (const auto &body : bodies) {
        // A 2xx: the app-meta file, which the client fetches before anyone signs in.
        service.appMeta().setContent(body);
        // Clearing per body makes index 1 the line written after this call.
        lines.clear();
        const QJsonValue data = test::await(dio->get(meta, DioClientType::externalDioNoJwt));
        EXPECT_TRUE(data.isString()) << "Qt's parser refuses it too";
        // The expected line is the complete body with only the token's value replaced. The first
        // body holds no token, so the replacement leaves it as it is and the line must match it
        // exactly.
        EXPECT_EQ(lines.value(1), u"get "_s + meta + u", 200, response "_s +
                                      QString::fromLatin1(body).replace(u"t-secret"_s, u"***"_s));

        // A failure with the same body reaches the caller whole.
        service.injectFault({.path = u"cases/deep"_s, .status = 500, .body = body});
        try {
            test::await(dio->get(u"cases/deep"_s, DioClientType::apiDioNoJwt));
            ADD_FAILURE() << "a 500 must fail";
        } catch (const DioException &e) {
            EXPECT_EQ(e.response()->rawBody, body);
            // With no detail to be read from such a body, the message is built from the status and
            // the reason phrase.
            EXPECT_EQ(ErrorHandlingService::dioErrorMsg(e), u"500 Internal Server Error"_s);
        }
    }
}

TEST_F(DioServiceTest, AFailureWithoutAReasonPhraseShowsTheServicesDetailWhole)
{
    // Over HTTP/2 a reply has no reason phrase: the user reads what the service said.
    const QString detail = QString(u"x"_s).repeated(260);
    service.injectFault({.path = u"cases/quiet"_s,
                         .status = 500,
                         .body = R"({"detail":")" + detail.toUtf8() + R"("})",
                         .withoutReason = true});
    try {
        test::await(dio->get(u"cases/quiet"_s, DioClientType::apiDioNoJwt));
        ADD_FAILURE() << "a 500 must fail";
    } catch (const DioException &e) {
        EXPECT_EQ(ErrorHandlingService::dioErrorMsg(e), u"500 "_s + detail);
    }
}

TEST_F(DioServiceTest, UploadsRawBytesAsPlainTextWithoutAToken)
{
    // Signing in first gives the client a token it could attach; without it, the check for an
    // empty Authorization header would prove nothing.
    signIn();
    // The path and the query are checked differently: %20 arrives decoded as "part 1", while %2F
    // must stay encoded in the raw query, since a signature is only valid for the exact text that
    // was signed.
    const QString address = service.rootUrl() + u"/bucket/part%201?partNumber=1&X-Amz-Signature=a%2Fb"_s;
    const DioResponse reply = test::await(dio->uploadData(address, "chunk bytes", 10800s));
    EXPECT_EQ(reply.statusCode, 200);
    // The service wrote the name as ETag and it is looked up as etag, so the lookup must ignore
    // case. The quotes belong to the value and are kept.
    EXPECT_EQ(reply.headerValues("etag"), QList<QByteArray>{"\"abc\""});

    const auto put = service.receivedRequests().last();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, u"bucket/part 1"_s);
    EXPECT_EQ(put.query, "partNumber=1&X-Amz-Signature=a%2Fb") << "a pre-signed query goes out byte for byte";
    EXPECT_EQ(put.header("Content-Type"), "text/plain");
    EXPECT_EQ(put.header("Authorization"), "");
    EXPECT_EQ(put.body, "chunk bytes");
}

TEST_F(DioServiceTest, TimeOutsAndLostConnectionsBecomeTheirOwnKinds)
{
    // Awaits the task and reduces its outcome to the kind of error. A call that succeeds yields
    // unknown, which none of the expectations below accept.
    const auto kindOf = [](QCoro::Task<QJsonValue> task) {
        try {
            test::await(std::move(task));
        } catch (const DioException &e) {
            return e.type();
        }
        return DioExceptionType::unknown;
    };

    // Nothing has reached the service when the connect time-out passes.
    auto connecting = dio->get(u"echo/slow"_s, DioClientType::apiDio);
    // The task has already started and its timer runs on the manual clock, so the time-out passes
    // here without real waiting and before the task is awaited.
    clock->advance(10001s);
    EXPECT_EQ(kindOf(std::move(connecting)), DioExceptionType::connectionTimeout);

    // The request is out and the answer does not come.
    // Aimed at this request alone: the aborted one above may still reach the service under load.
    service.injectFault({.path = u"echo/late"_s, .delayMs = 3000});
    auto waiting = dio->get(u"echo/late"_s, DioClientType::apiDio);
    // Once the request has left, silence is measured from there.
    ASSERT_TRUE(test::waitUntil([&] {
        // The clock may move only once the receive timer is running. Advancing earlier could end
        // the call in an earlier phase, and the error would be of another kind.
        return clock->hasActiveTimer(std::chrono::milliseconds(AppConfig::instance().receiveTimeout()));
    }));
    clock->advance(9999s);
    // The two steps add up to 30001 s of silence, and the kind is read only after both.
    clock->advance(20002s);
    EXPECT_EQ(kindOf(std::move(waiting)), DioExceptionType::receiveTimeout);

    // Qt sends a request once more when its connection drops before any answer.
    service.injectFault({.path = u"echo/{name}"_s, .count = 2, .drop = true});
    EXPECT_EQ(kindOf(dio->get(u"echo/dropped"_s, DioClientType::apiDio)), DioExceptionType::connectionError);
    service.faults().clear();

    AppConfig config = AppConfig::instance();
    config.set(u"main_base_url"_s, u"http://127.0.0.1:1/"_s);
    AppConfig::setInstance(config);
    // The clients are set up again from the changed configuration so that they use the new
    // address. This comes last in the test because later calls through this client would go to the
    // refused port too.
    dio->initDios(provider, DioSettings::fromConfig(config));
    EXPECT_EQ(kindOf(dio->get(u"echo/refused"_s, DioClientType::apiDio)), DioExceptionType::connectionError);
}

TEST_F(DioServiceTest, ARequestNotSafeToRepeatGoesOutOnceWhenItsConnectionDrops)
{
    const auto apiClient = DioClientType::apiDio;
    const JsonMap body{{u"name"_s, u"Case A"_s}};
    struct Case {
        QByteArray method;
        QString path;
        // A function, so that the same call can be made twice: once into the dropped connection
        // and once on a healthy one.
        std::function<QCoro::Task<QJsonValue>()> call;
    };
    // Each case has a path of its own, so the fault hits only its call and the count of received
    // requests isn't mixed with another case. The two DELETE cases cover a request with a body and
    // one without.
    const std::vector<Case> cases{
        {"POST", u"echo/post"_s, [&] { return dio->post(u"echo/post"_s, apiClient, body); }},
        {"PUT", u"echo/put"_s, [&] { return dio->put(u"echo/put"_s, apiClient, body); }},
        {"DELETE", u"echo/delete-with-body"_s,
         [&] {
             return dio->del(u"echo/delete-with-body"_s, apiClient, JsonMap{{u"ids"_s, JsonList{}}});
         }},
        {"DELETE", u"echo/delete"_s, [&] { return dio->del(u"echo/delete"_s, apiClient); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The service took the request, then the connection dropped before any answer.
        service.injectFault({.path = c.path, .count = 1, .drop = true});
        try {
            test::await(c.call());
            ADD_FAILURE() << "a dropped connection must fail the call";
        } catch (const DioException &e) {
            EXPECT_EQ(e.type(), DioExceptionType::connectionError) << e.toString().toStdString();
        }
        EXPECT_EQ(received(c.path).size(), 1) << "the service received the request exactly once";
        // Nothing pending means the drop was really used, so the error came from it.
        EXPECT_EQ(service.faults().pending(), 0);

        // The same call on a healthy connection goes through, body and all.
        test::await(c.call());
        const auto sent = received(c.path);
        // One request from the dropped call plus one from the healthy call.
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[1].method, c.method);
        EXPECT_EQ(sent[1].body, sent[0].body);
    }
    // The loop only compares the two sends with each other, which would also hold if both bodies
    // were empty. These checks pin the actual content of the second send.
    EXPECT_EQ(received(u"echo/post"_s).value(1).body, R"({"name":"Case A"})");
    EXPECT_EQ(received(u"echo/put"_s).value(1).body, R"({"name":"Case A"})");
    EXPECT_EQ(received(u"echo/delete-with-body"_s).value(1).body, R"({"ids":[]})");
    EXPECT_EQ(received(u"echo/delete"_s).value(1).body, "");

    // A body that takes Qt many reads arrives whole.
    const QString big(300'000, u'x');
    test::await(dio->post(u"echo/big"_s, apiClient, JsonMap{{u"text"_s, big}}));
    // The text plus its JSON wrapping of 11 characters makes 300,011 bytes, compared in full so
    // that a lost or repeated chunk shows.
    EXPECT_EQ(received(u"echo/big"_s).value(0).body, R"({"text":")" + big.toLatin1() + R"("})");

    // A GET is safe to repeat: Qt's own second try answers it.
    service.injectFault({.path = u"echo/get"_s, .count = 1, .drop = true});
    EXPECT_EQ(object(test::await(dio->get(u"echo/get"_s, apiClient))).value(u"name"_s), u"get"_s);
    // The counterpart to the cases above: the same single drop, but two requests arrive and the
    // caller sees only the answer to the second.
    EXPECT_EQ(received(u"echo/get"_s).size(), 2);
}

} // namespace
} // namespace vesparo
