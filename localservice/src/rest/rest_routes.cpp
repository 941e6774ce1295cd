/*
 * Wraps route handlers with what they share: the token check, the request body as JSON and the
 * turning of errors into replies. add and addEnveloped both build on addRaw, which registers the
 * route with the service, settles who is calling and then runs the handler. A ServiceError thrown
 * in a handler travels up to the nearest of these wrappers, which decides the form of the error
 * reply.
 */
#include "rest/rest_routes.h"

#include "accounts/account_store.h"

#include <QJsonDocument>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Empty input is a parse error too, which is why RestCall::body() tests for it first.
QJsonDocument parseBody(const QByteArray &body)
{
    QJsonParseError error;
    auto document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ServiceError(400, u"The body is not JSON: "_s + error.errorString());
    return document;
}

HttpResponse detail(int status, const QString &text) { return jsonReply(status, {{u"detail"_s, text}}); }

// The "phone_number" claim of a bearer JWT; the token was verified before this reads it.
QString phoneClaim(const HttpRequest &request)
{
    // Dropping 7 characters removes "Bearer ". Of the three dot-separated parts of a JWT the
    // middle one holds the claims, in the URL-safe Base64 alphabet.
    const QList<QByteArray> parts = request.header("Authorization").mid(7).split('.');
    if (parts.size() != 3)
        return {};
    const auto payload = QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object().value(u"phone_number"_s).toString();
}

} // namespace

QJsonObject RestCall::body() const
{
    // A body of nothing but white space counts as empty as well. bodyArray() makes no such
    // exception and answers 400.
    if (request.body.trimmed().isEmpty())
        return {};
    const auto document = parseBody(request.body);
    if (!document.isObject())
        throw ServiceError(400, u"The body must be a JSON object"_s);
    return document.object();
}

QJsonArray RestCall::bodyArray() const
{
    const auto document = parseBody(request.body);
    if (!document.isArray())
        throw ServiceError(400, u"The body must be a JSON array"_s);
    return document.array();
}

HttpResponse jsonReply(int status, const QJsonObject &body)
{
    return HttpResponse::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject success() { return {{u"status"_s, u"success"_s}}; }

RestRoutes::RestRoutes(LocalService &service, ServiceStore &store, Authenticator authenticate)
    : m_service(service)
    , m_store(store)
    , m_authenticate(std::move(authenticate))
{
    // Four random words of 8 bytes make a key of 32 bytes. Addresses signed with it stop being
    // valid once a new RestRoutes makes another.
    for (int i = 0; i < 4; ++i) {
        const quint64 word = QRandomGenerator::system()->generate64();
        m_signingKey.append(reinterpret_cast<const char *>(&word), sizeof word);
    }
}

void RestRoutes::addRaw(const QByteArray &method, const QString &pattern, Guard guard, RawHandler handler)
{
    // The lambda holds pointers to the service and the store and its own copy of the
    // authenticator, not `this`, because the RestRoutes object is a local of installRestApi and is
    // gone when requests arrive.
    m_service.route(method, pattern,
                    [service = &m_service, store = &m_store, authenticate = m_authenticate, guard,
                     handler = std::move(handler)](const HttpRequest &request, const PathParams &params) {
                        QString userId;
                        // An Optional route skips the check only if no Authorization header is
                        // sent; a bad token there is still a 401 and not an anonymous call.
                        if (guard != Guard::Open &&
                            (guard != Guard::Optional || !request.header("Authorization").isEmpty())) {
                            const auto user = authenticate(request);
                            if (!user)
                                return detail(401, u"Invalid or missing token"_s);
                            // Compared after the token check, so a caller without a valid token
                            // gets 401 whatever user the path names.
                            if (guard == Guard::User && params.value(u"uid"_s) != *user)
                                return detail(403, u"The path names another user"_s);
                            userId = *user;
                            // A user the identity service signed in first meets the data here.
                            if (!std::as_const(*store).accounts().findUser(userId))
                                store->accounts().ensureUser(userId, phoneClaim(request));
                        }
                        try {
                            return handler(RestCall{request, params, userId, *store, service->rootUrl()});
                        } catch (const ServiceError &e) {
                            return detail(e.status(), e.message());
                        }
                    });
}

void RestRoutes::add(const QByteArray &method, const QString &pattern, Guard guard, JsonHandler handler)
{
    addRaw(method, pattern, guard,
           [handler = std::move(handler)](const RestCall &call) { return jsonReply(200, handler(call)); });
}

void RestRoutes::addEnveloped(const QByteArray &method, const QString &pattern, JsonHandler handler)
{
    addRaw(method, u"api/v1/"_s + pattern, Guard::Bearer,
           [handler = std::move(handler)](const RestCall &call) {
               // Caught here, before addRaw would turn the error into its "detail" form. A refused
               // token does not reach this handler, so its 401 keeps the "detail" form.
               try {
                   return jsonReply(200, {{u"ok"_s, true}, {u"data"_s, handler(call)}});
               } catch (const ServiceError &e) {
                   return jsonReply(e.status(), {{u"ok"_s, false}, {u"error"_s, e.message()}});
               }
           });
}

} // namespace vesparo::local
