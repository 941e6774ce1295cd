#pragma once

#include "local_service.h"
#include "rest/rest_api.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// The REST API of the local service with the demo seed, called over loopback; shared by the tests of each
// route family (<feature>_routes_test.cpp).
namespace vesparo::test::local_rest {

using namespace Qt::StringLiterals;
using local::demoAccount;
using local::secondAccount;

struct Reply {
    int status = 0;
    QByteArray body;
    QJsonObject json;
    QByteArray etag;
};

inline QByteArray bearer(const QString &userId) { return "Bearer user:" + userId.toUtf8(); }

inline QJsonObject jwtClaims(const QByteArray &token)
{
    const auto payload = QByteArray::fromBase64(token.split('.').value(1), QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object();
}

inline QByteArray jwt(const QJsonObject &claims)
{
    const auto part = [](const QByteArray &json) {
        return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return part(R"({"alg":"HS256"})") + '.' + part(QJsonDocument(claims).toJson()) + ".c2ln";
}

// Stands in for the identity service: "Bearer user:<id>", or a JWT-shaped token whose "user_id" it trusts.
inline std::optional<QString> authenticate(const local::HttpRequest &request)
{
    const QByteArray header = request.header("Authorization");
    if (header.startsWith("Bearer user:"))
        return QString::fromUtf8(header.mid(12));
    if (header.startsWith("Bearer ey"))
        return jwtClaims(header.mid(7)).value(u"user_id"_s).toString();
    return std::nullopt;
}

inline QString accessText(const QJsonValue &access)
{
    return access[u"document"_s].toString() + u'/' + access[u"report"_s].toString() + u'/' +
           access[u"contact"_s].toString();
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

    // A user's case rows by case id.
    QHash<QString, QJsonObject> caseRows(const QString &userId)
    {
        QHash<QString, QJsonObject> rows;
        const QString path = u"users/"_s + userId + u"/cases"_s;
        for (const auto &v : get(path, bearer(userId)).json[u"cases"_s].toArray())
            rows.insert(v[u"id"_s].toString(), v.toObject());
        return rows;
    }

    local::ServiceStore store;
    local::LocalService service;
    QStringList console;

private:
    QNetworkAccessManager m_nam;
};

// One request per operation: the path and verb are served, the reply has the record's keys. Each route
// family lists its rows and instantiates the check with them.
struct EndpointRow {
    const char *method;
    const char *path;
    const char *body;
    int status;
    std::vector<const char *> keys;
    bool anonymous = false;
};

inline void PrintTo(const EndpointRow &row, std::ostream *os) { *os << row.method << ' ' << row.path; }

class RestEndpoints : public RestApiTest, public ::testing::WithParamInterface<EndpointRow> {};

// Bodies that more than one family sends.
inline constexpr const char *kNewCase =
    R"({"contact":{"id":"","owner_id":"user-demo","first_name":"Ann","last_name":"Lee","email":null},)"
    R"("contact_spouse":{"id":"","owner_id":"user-demo","first_name":"","last_name":""},)"
    R"("date_created":"2024-06-01T10:00:00.000","date_updated":"2024-06-01T10:00:00.000",)"
    R"("id":"","name":"Ann Lee","owner_id":"user-demo","organization_id":"org-demo"})";
inline constexpr const char *kReadAccess = R"({"document":"read","report":"read","contact":"read"})";
inline constexpr const char *kNewReport =
    R"({"report_id":null,"file_ids":["file-mri"],"report_name":"Chronology 2",)"
    R"("workflow":"medical_report","instruction":""})";

} // namespace vesparo::test::local_rest
