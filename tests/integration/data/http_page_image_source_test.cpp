/*
 * Fetches page images from a local service and checks that a good reply gives its bytes, while an
 * error status or a time-out gives nullopt and no exception.
 */
#include "data/services/http_page_image_source.h"

#include "support/session_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

class HttpPageImageSourceTest : public test::SessionFixture {
protected:
    QString address(const QString &path) const { return service.rootUrl() + u'/' + path; }

    // Time-outs of their own, given by whoever builds the source.
    HttpPageImageSource source{20s, 60s, clock};
};

TEST_F(HttpPageImageSourceTest, GivesTheBodyOrNothingAndWaitsItsOwnTimeOut)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');
    service.injectFault({.path = u"pages/one"_s, .status = 200, .body = png});
    // The fault is registered without the query, which plays no part in matching the path.
    EXPECT_EQ(test::await(source.fetch(address(u"pages/one?page=1"_s))), png);
    EXPECT_EQ(received(u"pages/one"_s).value(0).header("Authorization"), "") << "page images carry no token";

    service.injectFault({.path = u"pages/gone"_s, .status = 404});
    EXPECT_EQ(test::await(source.fetch(address(u"pages/gone"_s))), std::nullopt);

    service.injectFault({.path = u"pages/late"_s, .delayMs = 3000});
    auto waiting = source.fetch(address(u"pages/late"_s));
    // The timer must be running before the clock moves, or the advance would pass without ending
    // anything. 61 s then exceeds the 60 s limit while the real reply is still held back.
    ASSERT_TRUE(test::waitUntil([&] { return clock->hasActiveTimer(60s); }));
    clock->advance(61s);
    EXPECT_EQ(test::await(std::move(waiting)), std::nullopt);
}

} // namespace
} // namespace vesparo
