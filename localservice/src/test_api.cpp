/*
 * Registers the HTTP routes through which another process steers the service and looks into it:
 * planting faults, pacing or dropping the chat socket, expiring tokens, reading back requests and
 * verification codes. A handler parses its input, passes it to the service behind the captured
 * pointer and answers with JSON. The state lives in the service, not here, so what one request
 * sets is there for later ones.
 */
#include "test_api.h"

#include "accounts/account_store.h"
#include "local_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {
HttpResponse ok() { return HttpResponse::json(200, R"({"ok":true})"); }
HttpResponse badRequest() { return HttpResponse::json(400, R"({"detail":"a JSON object is expected"})"); }
} // namespace

void TestApi::registerRoutes(LocalService &service)
{
    // The handlers run after this function has returned, so they copy this pointer; the service
    // must live as long as its routes.
    LocalService *s = &service;
    service.route("POST", u"__test/faults"_s, [s](const HttpRequest &request, const PathParams &) {
        const auto doc = QJsonDocument::fromJson(request.body);
        // A body that is empty, malformed or an array fails this one test, because a failed parse
        // gives a document that is not an object.
        if (!doc.isObject())
            return badRequest();
        const QJsonObject o = doc.object();
        // Fields that are absent or of the wrong JSON type take the defaults given below: {"path":
        // "x", "status": 503} yields a count of 1, no delay, no drop and no hold.
        Fault fault;
        fault.path = o.value(u"path"_s).toString();
        fault.method = o.value(u"method"_s).toString().toLatin1();
        fault.count = o.value(u"count"_s).toInt(1);
        fault.status = o.value(u"status"_s).toInt(0);
        fault.reason = o.value(u"reason"_s).toString().toLatin1();
        fault.body = o.value(u"body"_s).toString().toUtf8();
        fault.withoutReason = o.value(u"without_reason"_s).toBool(false);
        fault.delayMs = o.value(u"delay_ms"_s).toInt(0);
        fault.drop = o.value(u"drop"_s).toBool(false);
        fault.etag = o.value(u"etag"_s).toString().toLatin1();
        fault.hold = o.value(u"hold"_s).toBool(false);
        s->injectFault(fault);
        return ok();
    });
    service.route("DELETE", u"__test/faults"_s, [s](const HttpRequest &, const PathParams &) {
        s->faults().clear();
        return ok();
    });
    service.route("POST", u"__test/faults/release"_s, [s](const HttpRequest &, const PathParams &) {
        return HttpResponse::json(
            200,
            QJsonDocument(QJsonObject{{u"released"_s, s->releaseHeld()}}).toJson(QJsonDocument::Compact));
    });
    // The chat socket from outside the process, as a user's walk through the real window needs it: answers
    // streamed slowly enough to act while one is under way, and the connections dropped.
    service.route("POST", u"__test/chat/step"_s, [s](const HttpRequest &request, const PathParams &) {
        const auto doc = QJsonDocument::fromJson(request.body);
        // The default of -1 lets one test refuse a missing, non-numeric or negative "ms"; 0 is
        // accepted. A document that is not an object reads as an empty one here and is refused
        // below.
        const int ms = doc.object().value(u"ms"_s).toInt(-1);
        if (!doc.isObject() || ms < 0)
            return badRequest();
        s->chat().setStepInterval(std::chrono::milliseconds(ms));
        return ok();
    });
    service.route("POST", u"__test/chat/close"_s, [s](const HttpRequest &, const PathParams &) {
        s->chat().closeAll();
        return ok();
    });
    service.route("POST", u"__test/tokens/expire"_s, [s](const HttpRequest &, const PathParams &) {
        s->identity().expireAllTokens();
        return ok();
    });
    service.route("GET", u"__test/requests"_s, [s](const HttpRequest &, const PathParams &) {
        QJsonArray list;
        for (const auto &r : s->receivedRequests()) {
            QJsonObject headers;
            // A JSON object holds one value for a key, so of several headers with the same name
            // the last one is shown.
            for (const auto &[name, value] : r.headers)
                headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            list.append(QJsonObject{{u"method"_s, QString::fromLatin1(r.method)},
                                    {u"path"_s, r.path},
                                    {u"query"_s, QString::fromLatin1(r.query)},
                                    {u"headers"_s, headers},
                                    {u"body"_s, QString::fromUtf8(r.body)}});
        }
        return HttpResponse::json(200, QJsonDocument(list).toJson(QJsonDocument::Compact));
    });
    service.route("DELETE", u"__test/requests"_s, [s](const HttpRequest &, const PathParams &) {
        s->journal().clear();
        return ok();
    });
    service.route("GET", u"__test/sms/{phone}"_s, [s](const HttpRequest &, const PathParams &params) {
        const auto code = s->identity().lastCode(params.value(u"phone"_s));
        // Having no code is answered with 404, so a caller can tell it from a code that was sent.
        if (!code)
            return HttpResponse::json(404, R"({"detail":"no code was sent to this number"})");
        return HttpResponse::json(
            200, QJsonDocument(QJsonObject{{u"code"_s, *code}}).toJson(QJsonDocument::Compact));
    });
    service.route("GET", u"__test/email/{address}"_s, [s](const HttpRequest &, const PathParams &params) {
        const auto code = s->store().accounts().emailCode(params.value(u"address"_s));
        if (!code)
            return HttpResponse::json(404, R"({"detail":"no code was mailed to this address"})");
        return HttpResponse::json(
            200, QJsonDocument(QJsonObject{{u"code"_s, *code}}).toJson(QJsonDocument::Compact));
    });
    service.route("PUT", u"__test/app-meta"_s, [s](const HttpRequest &request, const PathParams &) {
        // The parse only checks the body; the bytes are stored as they were received, not written
        // anew from the document.
        if (!QJsonDocument::fromJson(request.body).isObject())
            return badRequest();
        s->appMeta().setContent(request.body);
        return ok();
    });
}

} // namespace vesparo::local
