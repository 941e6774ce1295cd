/*
 * Checks how a failure, carried as a std::exception_ptr, becomes a status number, a text for the
 * user and a printable description. The predicates and ErrorHandlingService are handed failures of
 * mixed types through that one pointer type, and each must sort out by itself what it was given.
 * The presenter test depends on the order of its calls, because a failure handled before
 * setPresenter is not shown later. The last two tests keep credentials out of the printable
 * description.
 */
#include "core/json.h"
#include "core/message_error.h"
#include "data/services/dio_exception.h"
#include "data/services/error_handling_service.h"
#include "data/services/http_transport.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The body goes through HttpTransport::decodeBody, so data holds what the decoder makes of these
// bytes and not a value built by hand. Request options stay at their defaults, so tests that look
// at addresses build their own exception.
DioException badResponse(int status, const QString &reason, const QByteArray &body)
{
    DioResponse response;
    response.statusCode = status;
    response.statusMessage = reason;
    response.rawBody = body;
    response.data = HttpTransport::decodeBody(body);
    return DioException(DioExceptionType::badResponse, {}, response);
}

// Takes the exception by value under its own type, since make_exception_ptr stores the static type
// it is given and a base-class argument would be sliced.
template <typename E> std::exception_ptr ptr(E e) { return std::make_exception_ptr(std::move(e)); }

// What screens and services ask of a failure's status, whatever kind of failure it is.
TEST(DioExceptionStatus, PredicatesReadTheReplysStatusOnly)
{
    // Several rows carry a misleading hint: a MessageError that reads "Payment required" still has
    // status 0, and a 500 whose body is the number 402 stays 500.
    const struct {
        const char *name;
        std::exception_ptr error;
        int status;
        bool unauthorized;
        bool paymentRequired;
    } rows[] = {
        {"no failure", nullptr, 0, false, false},
        {"another kind of error", ptr(MessageError(u"Payment required"_s)), 0, false, false},
        {"no reply", ptr(DioException(DioExceptionType::connectionError, {})), 0, false, false},
        {"bad request", ptr(badResponse(400, u"Bad Request"_s, {})), 400, false, false},
        {"unauthorized", ptr(badResponse(401, u"Unauthorized"_s, {})), 401, true, false},
        {"payment required", ptr(badResponse(402, u"Payment Required"_s, "{}")), 402, false, true},
        {"server error", ptr(badResponse(500, u"Internal Server Error"_s, "402")), 500, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dioStatusCode(row.error), row.status);
        EXPECT_EQ(isUnauthorized(row.error), row.unauthorized);
        EXPECT_EQ(isPaymentRequired(row.error), row.paymentRequired);
    }
    // The members on the exception must agree with the free functions above, down to 0 as the
    // status when there is no reply.
    const DioException badRequest = badResponse(400, u"Bad Request"_s, {});
    EXPECT_TRUE(badRequest.isBadRequest());
    EXPECT_TRUE(badRequest.hasStatus(400));
    EXPECT_FALSE(badRequest.isUnauthorized());
    EXPECT_EQ(DioException(DioExceptionType::receiveTimeout, {}).statusCode(), 0);
}

TEST(ErrorHandlingService, TextsOfEveryKindOfError)
{
    const ErrorHandlingService service;
    // Builds a failure without a reply, so the text can come from the type alone.
    const auto kind = [](DioExceptionType type) { return ptr(DioException(type, {})); };
    // With a reply, the text starts with its status number. For status 500, no reason phrase and
    // {"detail":null,"message":"Try later"}, the null detail is passed over and the result is "500
    // Try later"; a detail of 5 is not null but is no text either, and ends in the general
    // sentence.
    const std::vector<std::pair<std::exception_ptr, QString>> cases{
        {kind(DioExceptionType::connectionTimeout), u"Connection timeout with server"_s},
        {kind(DioExceptionType::sendTimeout), u"Send timeout in connection with server"_s},
        {kind(DioExceptionType::receiveTimeout), u"Receive timeout in connection with server"_s},
        {kind(DioExceptionType::badCertificate), u"Received invalid status code"_s},
        {kind(DioExceptionType::badResponse), u"Received invalid status code"_s},
        {kind(DioExceptionType::cancel), u"Request to server was cancelled"_s},
        {kind(DioExceptionType::connectionError),
         u"Connection to server failed due to internet connection"_s},
        {kind(DioExceptionType::unknown), u"Unexpected error occurred"_s},
        {ptr(DioException(DioExceptionType::unknown, {}, std::nullopt, LocalError::refreshTokenError)),
         u"Unexpected error occurred"_s},
        // The reason phrase wins over the body.
        {ptr(badResponse(404, u"Not Found"_s, R"({"detail":"Case not found"})")), u"404 Not Found"_s},
        // Without one: "detail", then "message", then "error", then the body itself.
        {ptr(badResponse(500, u""_s, R"({"detail":"Case not found"})")), u"500 Case not found"_s},
        {ptr(badResponse(500, u""_s, R"({"detail":null,"message":"Try later"})")), u"500 Try later"_s},
        {ptr(badResponse(500, u""_s, R"({"message":null,"error":"Boom"})")), u"500 Boom"_s},
        {ptr(badResponse(400, u""_s, "{}")), u"400 {}"_s},
        {ptr(badResponse(400, u""_s, R"({"code":7,"why":"x"})")), u"400 {code: 7, why: x}"_s},
        {ptr(badResponse(500, u""_s, R"({"detail":5})")), u"500 An unexpected error occurred"_s},
        {ptr(badResponse(500, u""_s, R"({"error":{"message":"INVALID_CODE"}})")),
         u"500 An unexpected error occurred"_s},
        {ptr(badResponse(500, u""_s, "Case not found")), u"500 An unexpected error occurred"_s},
        {ptr(badResponse(500, u""_s, "[1,2]")), u"500 An unexpected error occurred"_s},
        {ptr(badResponse(502, u""_s, "")), u"502 Received invalid status code"_s},
        {ptr(MessageError(u"Failed to update user settings"_s)), u"Failed to update user settings"_s},
        {ptr(LocalErrorException(LocalError::unknown)), u"Unknown Error"_s},
        {ptr(JsonTypeError(u"build"_s, "a number", QJsonValue(u"412"_s))), u"Unknown Error"_s},
        {ptr(std::runtime_error("format")), u"Unknown Error"_s},
    };
    for (const auto &[error, text] : cases)
        EXPECT_EQ(service.getErrorMsg(error), text);
}

// Keeps the messages in the order of the calls, so one comparison shows both what was displayed
// and that nothing else was.
class RecordingPresenter final : public ErrorPresenter {
public:
    void showError(const QString &message) override { shown << message; }
    QStringList shown;
};

TEST(ErrorHandlingService, ShowsOnlyHttpFailuresAndThrownTextsAndOnlyOnceAPresenterExists)
{
    ErrorHandlingService service;
    const auto http = ptr(badResponse(403, u"Forbidden"_s, {}));
    service.handleError(http); // no window yet: nothing to show it on

    auto presenter = std::make_shared<RecordingPresenter>();
    service.setPresenter(presenter);
    service.handleError(http);
    service.handleError(ptr(MessageError(u"Failed to load report"_s)));
    service.handleError(ptr(LocalErrorException(LocalError::refreshTokenError)));
    service.handleError(ptr(std::runtime_error("type error")));
    // Five calls leave two messages: the first came before setPresenter and is not replayed, and
    // the LocalErrorException and the runtime_error are passed over in silence.
    EXPECT_EQ(presenter->shown, (QStringList{u"403 Forbidden"_s, u"Failed to load report"_s}));

    presenter.reset();
    service.handleError(http); // the window is gone: still nothing breaks
}

TEST(DioException, TextFormCarriesNeitherHeadersNorAddressQueries)
{
    // Marked secrets sit in the query, in a request header and in a reply header. The expected
    // text keeps the method, the address up to the question mark, and the status with its phrase.
    DioRequestOptions options;
    options.method = "POST";
    options.baseUrl = u"https://identity.example/"_s;
    options.path = u"v1/accounts:signInWithPhoneNumber?key=SECRET-KEY#frag"_s;
    options.setHeader("Authorization", "Bearer SECRET-TOKEN");
    DioResponse response;
    response.statusCode = 400;
    response.statusMessage = u"Bad Request"_s;
    response.headers = {{"Set-Cookie", "SECRET-COOKIE"}};
    const DioException error(DioExceptionType::badResponse, options, response);
    EXPECT_EQ(error.toString(),
              u"DioException [bad response]: POST "
              u"https://identity.example/v1/accounts:signInWithPhoneNumber (400 Bad Request)"_s);
    // A handler that knows only std::exception reads what(), so it has to leave out the same parts
    // as toString().
    EXPECT_STREQ(error.what(), error.toString().toUtf8().constData());
}

TEST(DioException, TextFormMasksTokensThatSitInThePath)
{
    // The segment after one named token, in either letter case, is replaced by ***. The second
    // path is a full address, so baseUrl is not put in front of it, and its query is dropped as
    // well.
    const std::vector<std::pair<QString, QString>> cases{
        {u"invitation/token/abc.def-123"_s, u"https://api.example/invitation/token/***"_s},
        {u"https://api.example/share/Token/s3cr3t?x=1"_s, u"https://api.example/share/Token/***"_s},
        {u"users/u1/cases/c1"_s, u"https://api.example/users/u1/cases/c1"_s},
    };
    for (const auto &[path, shown] : cases) {
        // No method is set, so the GET in the expected text is the default of the options.
        DioRequestOptions options;
        options.baseUrl = u"https://api.example/"_s;
        options.path = path;
        EXPECT_EQ(DioException(DioExceptionType::connectionError, options).toString(),
                  u"DioException [connection error]: GET "_s + shown);
    }
}

} // namespace
} // namespace vesparo
