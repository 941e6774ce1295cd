#pragma once

#include "local_service.h"
#include "rest/rest_api.h"
#include "store/service_store.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vesparo::local {

// One request as a route handler sees it.
struct RestCall {
    const HttpRequest &request;
    const PathParams &params;
    QString userId; // the authenticated user; empty on open routes and anonymous calls
    ServiceStore &store;
    QString rootUrl; // "http://127.0.0.1:PORT", for the absolute addresses in answers

    QString param(const QString &name) const { return params.value(name); }
    QString query(const QString &key) const { return request.queryValue(key); }
    QJsonObject body() const;     // an empty body reads as {}; anything but an object is refused with 400
    QJsonArray bodyArray() const; // anything but an array is refused with 400
};

// Who may call a route.
enum class Guard {
    User,     // a valid bearer token whose user is the path's {uid} (401 without, 403 for another user)
    Bearer,   // a valid bearer token
    Optional, // anonymous, or a valid bearer token when one is sent
    Open,     // no token
};

using JsonHandler = std::function<QJsonObject(const RestCall &)>;
using RawHandler = std::function<HttpResponse(const RestCall &)>;

// Registers the routes of one installation. Handlers answer the reply's JSON object; a `ServiceError`
// they throw becomes its status with {"detail": text}.
class RestRoutes {
public:
    RestRoutes(LocalService &service, ServiceStore &store, Authenticator authenticate);

    void add(const QByteArray &method, const QString &pattern, Guard guard, JsonHandler handler);
    // The second interface's envelope: {"ok": true, "data": …}, or {"ok": false, "error": text}.
    void addEnveloped(const QByteArray &method, const QString &pattern, JsonHandler handler);
    void addRaw(const QByteArray &method, const QString &pattern, Guard guard, RawHandler handler);

    // The key that signs pre-signed storage addresses, made fresh for each installation.
    const QByteArray &signingKey() const { return m_signingKey; }

private:
    LocalService &m_service;
    ServiceStore &m_store;
    Authenticator m_authenticate;
    QByteArray m_signingKey;
};

HttpResponse jsonReply(int status, const QJsonObject &body);
QJsonObject success(); // {"status": "success"}

// The route families, each in its feature's folder next to the feature's store (rest_api.cpp installs them).
void installAccountRoutes(RestRoutes &routes);      // accounts/account_routes.cpp
void installCaseRoutes(RestRoutes &routes);         // cases/case_routes.cpp
void installDocumentRoutes(RestRoutes &routes);     // documents/document_routes.cpp
void installUploadRoutes(RestRoutes &routes);       // documents/upload_routes.cpp
void installReportRoutes(RestRoutes &routes);       // reports/report_routes.cpp
void installExportRoutes(RestRoutes &routes);       // exports/export_routes.cpp
void installReportDetailRoutes(RestRoutes &routes); // report_detail/report_detail_routes.cpp
void installConversationRoutes(RestRoutes &routes); // conversations/conversation_routes.cpp
void installTeamRoutes(RestRoutes &routes);         // teams/team_routes.cpp
void installInvitationRoutes(RestRoutes &routes);   // teams/invitation_routes.cpp
void installBillingRoutes(RestRoutes &routes);      // billing/billing_routes.cpp

} // namespace vesparo::local
