#include "data/datasources/remote/firebase/session_expired_error.h"
#include "data/services/error_handling_service.h"
#include "support/session_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

class AuthInterceptorTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // A user-scoped endpoint that answers with a count, so that a retry's answer is told from the first.
        const auto probe = [this](const local::HttpRequest &, const local::PathParams &params,
                                  const QString &userId) {
            if (params.value(u"userId"_s) != userId)
                return local::HttpResponse::json(403, R"({"detail":"not yours"})");
            return local::HttpResponse::json(200, R"({"answer":)" + QByteArray::number(++answers) + "}");
        };
        service.routeAuthed("GET", u"users/{userId}/probe"_s, probe);
        service.routeAuthed("POST", u"api/v1/track/event"_s,
                            [](const local::HttpRequest &, const local::PathParams &, const QString &) {
                                return local::HttpResponse::json(200, "{}");
                            });
    }

    QString probePath() const { return u"users/"_s + provider->authInfo()->localId + u"/probe"_s; }
    QCoro::Task<QJsonValue> probe() { return dio->get(probePath(), DioClientType::apiDio); }
    QList<local::ReceivedRequest> probes() const { return received(u"users/{id}/probe"_s); }

    // The error a call ends with.
    template <typename T> static DioException failure(QCoro::Task<T> task)
    {
        try {
            test::await(std::move(task));
        } catch (const DioException &e) {
            return e;
        }
        ADD_FAILURE() << "the call succeeded";
        return DioException(DioExceptionType::unknown, {});
    }

    static bool isRefreshTokenError(const DioException &e)
    {
        return e.type() == DioExceptionType::unknown && !e.response() &&
               e.error() == LocalError::refreshTokenError;
    }

    int answers = 0;
};

TEST_F(AuthInterceptorTest, AttachesTheTokenOnlyWhenSignedIn)
{
    EXPECT_EQ(failure(dio->get(u"users/nobody/probe"_s, DioClientType::apiDio)).error(),
              LocalError::refreshTokenError)
        << "a 401 while signed out ends without a refresh";
    EXPECT_EQ(service.receivedRequests().last().header("Authorization"), "");
    EXPECT_EQ(refreshCalls(), 0);

    const auto session = signIn();
    EXPECT_EQ(object(test::await(probe())).value(u"answer"_s).toInt(), 1);
    EXPECT_EQ(probes().last().header("Authorization"), "Bearer " + session.idToken.toLatin1());
    // The second interface has an interceptor of its own, under "api/v1/".
    test::await(dio->post(u"track/event"_s, DioClientType::goApiDio, JsonMap{{u"page"_s, u"home"_s}}));
    EXPECT_EQ(received(u"api/v1/track/event"_s).value(0).header("Authorization"),
              "Bearer " + session.idToken.toLatin1());
    // The client without a token never sends one.
    EXPECT_EQ(failure(dio->get(probePath(), DioClientType::apiDioNoJwt)).response()->statusCode, 401);
    EXPECT_EQ(refreshCalls(), 0);
}

TEST_F(AuthInterceptorTest, A401IsCuredByOneRefreshAndOneRetry)
{
    signIn();
    service.identity().expireAllTokens();
    const QJsonValue reply = test::await(probe());
    EXPECT_EQ(object(reply).value(u"answer"_s).toInt(), 1) << "the retry's body";
    EXPECT_EQ(refreshCalls(), 1);
    const auto sent = probes();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + provider->authInfo()->idToken.toLatin1());
    EXPECT_EQ(sent[1].header("accept"), "application/json");
    EXPECT_EQ(lines.last(), u"get "_s + probePath() + uR"(, 200, response {"answer":1})"_s);
}

TEST_F(AuthInterceptorTest, WhatARetryEndsWith)
{
    signIn();
    // Refused again: the refresh cannot help.
    service.injectFault({.path = u"users/{id}/probe"_s, .count = 2, .status = 401});
    EXPECT_TRUE(isRefreshTokenError(failure(probe())));

    // Another answer to the retry is what the request met: it comes back, not the first 401.
    for (const int status : {402, 404, 500}) {
        service.injectFault({.path = u"users/{id}/probe"_s, .status = 401, .reason = "Token Expired"});
        service.injectFault({.path = u"users/{id}/probe"_s, .status = status});
        auto e = failure(probe());
        ASSERT_TRUE(e.response()) << status;
        EXPECT_EQ(e.response()->statusCode, status);
        EXPECT_EQ(ErrorHandlingService().getErrorMsg(std::make_exception_ptr(e)),
                  QString::number(status) + u' ' +
                      QString::fromLatin1(local::HttpResponse::standardReason(status)));
    }

    // A refresh that is refused: the first 401 comes back as well.
    service.injectFault({.path = u"users/{id}/probe"_s, .status = 401});
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400});
    EXPECT_EQ(failure(probe()).response()->statusCode, 401);

    // Not a 401: untouched.
    service.injectFault({.path = u"users/{id}/probe"_s, .status = 403});
    const qsizetype refreshes = refreshCalls();
    EXPECT_EQ(failure(probe()).response()->statusCode, 403);
    EXPECT_EQ(refreshCalls(), refreshes);
    EXPECT_EQ(refreshes, 5);
}

TEST_F(AuthInterceptorTest, TheRetryKeepsTheClientsTimeOuts)
{
    signIn();
    service.injectFault({.path = u"users/{id}/probe"_s, .status = 401});
    service.injectFault({.path = u"users/{id}/probe"_s, .delayMs = 5000});
    auto call = probe();
    ASSERT_TRUE(test::waitUntil([&] { return probes().size() == 2; }));
    // The retry's receive time-out runs from the end of its request.
    ASSERT_TRUE(test::waitUntil([&] {
        return clock->hasActiveTimer(std::chrono::milliseconds(AppConfig::instance().receiveTimeout()));
    }));
    clock->advance(30001s);
    EXPECT_EQ(failure(std::move(call)).response()->statusCode, 401)
        << "the retry timed out; the first 401 is passed on";
}

TEST_F(AuthInterceptorTest, ABurstWithATokenDueCostsOneRefresh)
{
    signIn();
    clock->set(provider->nextRefreshTime()->addSecs(-59));
    std::vector<QCoro::Task<QJsonValue>> burst;
    for (int i = 0; i < 5; ++i)
        burst.push_back(probe());
    for (auto &call : burst)
        test::await(std::move(call));
    EXPECT_EQ(refreshCalls(), 1);
    const auto sent = probes();
    ASSERT_EQ(sent.size(), 5);
    for (const auto &request : sent)
        EXPECT_EQ(request.header("Authorization"), "Bearer " + provider->authInfo()->idToken.toLatin1());
}

TEST_F(AuthInterceptorTest, AFailedRefreshFailsItsRequestAndTheQueueGoesOn)
{
    signIn();
    clock->set(provider->nextRefreshTime()->addSecs(-30));
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400});
    auto first = probe();
    auto second = probe();
    EXPECT_TRUE(isRefreshTokenError(failure(std::move(first))));
    EXPECT_EQ(object(test::await(std::move(second))).value(u"answer"_s).toInt(), 1);
    EXPECT_EQ(refreshCalls(), 2);
    EXPECT_EQ(probes().size(), 1) << "the failed request never went out";

    // An unreachable identity service fails the request as the connection error it is.
    clock->set(provider->nextRefreshTime()->addSecs(-30));
    // The refresh is a POST: it goes out once, so one drop fails it.
    service.injectFault({.path = u"securetoken/v1/token"_s, .count = 1, .drop = true});
    const auto lost = failure(probe());
    EXPECT_EQ(lost.type(), DioExceptionType::connectionError);
    EXPECT_TRUE(lost.requestOptions().path.endsWith(u"/probe"_s));
}

TEST_F(AuthInterceptorTest, ASessionRefusedForGoodFailsItsRequestsWithoutATextOfTheirOwn)
{
    const QByteArray refused =
        R"({"error":{"code":400,"message":"TOKEN_EXPIRED","status":"INVALID_ARGUMENT"}})";
    // Found by the refresh before a request: the request never goes out.
    signIn();
    clock->set(provider->nextRefreshTime()->addSecs(-30));
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400, .body = refused});
    EXPECT_THROW(test::await(probe()), SessionExpiredError);
    EXPECT_TRUE(probes().isEmpty());

    // Found by the refresh after a 401: the whole burst that was on its way ends the same way, with one
    // refresh, and so does a request sent after the session was gone.
    signIn();
    const QString path = probePath();
    const qsizetype refreshes = refreshCalls();
    service.injectFault({.path = u"users/{id}/probe"_s, .count = 3, .status = 401});
    service.injectFault({.path = u"securetoken/v1/token"_s, .status = 400, .body = refused});
    std::vector<QCoro::Task<QJsonValue>> burst;
    for (int i = 0; i < 3; ++i)
        burst.push_back(dio->get(path, DioClientType::apiDio));
    for (auto &call : burst)
        EXPECT_THROW(test::await(std::move(call)), SessionExpiredError);
    EXPECT_THROW(test::await(dio->get(path, DioClientType::apiDio)), SessionExpiredError);
    EXPECT_EQ(probes().last().header("Authorization"), "");
    EXPECT_EQ(refreshCalls(), refreshes + 1);

    // Such a failure opens no "Error" dialog: the sign-out says it once.
    struct Recorder final : ErrorPresenter {
        QStringList shown;
        void showError(const QString &message) override { shown << message; }
    };
    auto recorder = std::make_shared<Recorder>();
    ErrorHandlingService handler;
    handler.setPresenter(recorder);
    handler.handleError(std::make_exception_ptr(SessionExpiredError()));
    EXPECT_TRUE(recorder->shown.isEmpty());
}

} // namespace
} // namespace vesparo
