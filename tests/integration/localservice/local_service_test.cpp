#include "local_service.h"

#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(LocalService, AnswersHealthOnLoopbackWithReasonPhrases)
{
    local::LocalService service;
    ASSERT_NE(service.start(0), 0);
    QNetworkAccessManager nam;
    auto get = [&](const QString &path) {
        QNetworkRequest request(QUrl(service.rootUrl() + path));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        auto *reply = nam.get(request);
        test::waitUntil([reply] { return reply->isFinished(); });
        reply->deleteLater();
        return std::tuple(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                          reply->readAll());
    };
    const auto [status, reason, body] = get(u"/health"_s);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reason, u"OK"_s);
    EXPECT_EQ(body, R"({"status":"ok"})");
    const auto [missing, missingReason, missingBody] = get(u"/nothing/here"_s);
    EXPECT_EQ(missing, 404);
    EXPECT_EQ(missingReason, u"Not Found"_s);
}

} // namespace
} // namespace vesparo
