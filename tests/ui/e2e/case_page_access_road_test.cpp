// The case pages that the user's access refuses, end to end against the local service in-process: each
// shows only the "No Access" notice, asks the service for nothing and raises no "Error" dialog, while the
// pages the access allows load as before.
#include "local_service.h"
#include "presentation/app/my_app.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/page_access_shield.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class CasePageAccessRoadTest : public test::RoadFixture {
protected:
    void signIn()
    {
        startApp();
        RoadFixture::signIn(local::demoAccount());
    }

    // Whether the page shown now is the "No Access" notice.
    bool noticeShown() const
    {
        if (!window->routerView())
            return false;
        for (auto *s : window->routerView()->findChildren<PageAccessShield *>()) {
            if (s->isVisible() && s->current() == s->notice() && s->notice()->isVisible())
                return true;
        }
        return false;
    }

    bool errorShown() const
    {
        for (auto *route : window->overlay()->routes()) {
            auto *notice = qobject_cast<NoticeDialog *>(route->content());
            if (notice && notice->title() == u"Error"_s)
                return true;
        }
        return false;
    }
};

TEST_F(CasePageAccessRoadTest, ARefusedPageShowsTheNoticeAndAsksForNothing)
{
    signIn();
    struct Page {
        QString path;
        QString request; // what the page would load
        bool allowed;
    };
    // Noah Patel is shared with the Medical Reviewers: documents read, reports none, contact write.
    // Emma Stone with the user: documents write, reports read, contact none.
    const std::vector<Page> pages{
        {u"/home/cases/case-patel/reports"_s, u"users/{uid}/case/case-patel/reports"_s, false},
        {u"/home/cases/case-patel/reports/report-any"_s, u"users/{uid}/case/case-patel/report*"_s, false},
        {u"/home/cases/case-stone/contact"_s, u"users/{uid}/case/case-stone"_s, false},
        {u"/home/cases/case-patel/contact"_s, u"users/{uid}/case/case-patel"_s, true},
        {u"/home/cases/case-stone/reports"_s, u"users/{uid}/case/case-stone/reports"_s, true},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.path.toStdString());
        service.journal().clear();
        ASSERT_TRUE(window->router()->go(p.path));
        if (p.allowed) {
            EXPECT_TRUE(
                test::waitUntil([&] { return !service.journal().matching(p.request, "GET").isEmpty(); }));
            EXPECT_FALSE(noticeShown());
        } else {
            EXPECT_TRUE(test::waitUntil([&] { return noticeShown(); }));
            // Whatever the page would have asked for has had time to go out and fail.
            EXPECT_FALSE(test::waitUntil([&] { return errorShown(); }, std::chrono::milliseconds(300)));
            EXPECT_TRUE(service.journal().matching(p.request, "GET").isEmpty());
        }
    }
}

} // namespace
} // namespace vesparo
