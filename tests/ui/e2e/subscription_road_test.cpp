// Billing end to end: the real start-up against the local service in-process; an owner opens the
// subscription page, buys a plan through the service's own checkout page (its "Pay" pressed over HTTP),
// sees the credits and the plan change, builds a report, finds it in the usage history and its CSV, and
// copies the referral code from the window that the navigation opens.
#include "billing/billing_store.h"
#include "bloc/auth/auth_bloc.h"
#include "bloc/usage/usage_bloc.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "di/locator.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/referral/referral_window.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_area_desktop.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/subscription/desktop/subscription_desktop_view.h"
#include "presentation/home/subscription/shared/plans_content.h"
#include "presentation/home/subscription/shared/plans_popup.h"
#include "presentation/home/subscription/shared/subscription_details.h"
#include "presentation/home/subscription/shared/usage_content.h"
#include "presentation/home/subscription/shared/usage_table_model.h"
#include "presentation/home/subscription/subscription_management.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"
#include "utils/url_launcher.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Drives the billing screens through real widget clicks and checks them against the in-process
// service. Set-up swaps two outside steps, opening a web address and choosing a save path, for
// hooks that the fixture controls, so the checkout address lands in a list and the CSV in a
// temporary folder. The single test is one chain in which each stage builds on the one before: the
// purchase raises the credits, the report lowers them, and the loaded usage is what signing out
// must clear. Because screens are replaced on navigation, the helpers look widgets up again at
// each call.
class SubscriptionRoadTest : public test::RoadFixture {
protected:
    void SetUp() override
    {
        RoadFixture::SetUp();
        // Records the address instead of starting a browser, and returns true so that the caller
        // takes it as opened. The test reads the checkout address from this list.
        setExternalUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        // Answers with a fixed path at once, so the download needs no file dialog and the test
        // knows where to read the result.
        setSubscriptionSavePathChooser(
            [this](QWidget *, const QString &, const QString &, const QString &) -> std::optional<QString> {
                return dir.filePath(u"usage.csv"_s);
            });
    }

    void TearDown() override
    {
        // Both hooks capture this fixture and are set outside it, so they are emptied here; left
        // in place, they would point to a destroyed object in later tests.
        RoadFixture::TearDown();
        setExternalUrlOpener({});
        setSubscriptionSavePathChooser({});
    }

    // Null without a router view or while another page is shown, which lets the test wait both for
    // the page to appear and for it to go.
    SubscriptionManagement *subscription() const
    {
        return window->routerView() ? window->routerView()->findChild<SubscriptionManagement *>() : nullptr;
    }
    // Checks nothing itself: call it only once subscription() and its view() are known to be
    // non-null.
    SubscriptionDetails *details() const { return subscription()->view()->details(); }

    // What a person does on the payment page in the browser: press "Pay".
    void payInBrowser(const QUrl &checkout)
    {
        // The payment address is the checkout address with one more segment, so a path ending in
        // /checkout/x is posted to /checkout/x/pay.
        QNetworkRequest request(QUrl(checkout.toString() + u"/pay"_s));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        QNetworkReply *reply = m_nam.post(request, QByteArray());
        ASSERT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
        EXPECT_TRUE(reply->readAll().contains("Payment complete."));
        reply->deleteLater();
    }

    QList<QUrl> opened;
    QTemporaryDir dir;
    QNetworkAccessManager m_nam;
};

TEST_F(SubscriptionRoadTest, OwnerBuysAPlanAndFindsTheReportInTheUsage)
{
    // Set before the app starts, so that the first load already sees a canceled plan and the
    // button offers SUBSCRIBE, not UPGRADE.
    service.store().billing().setSubscriptionStatus(u"org-demo"_s, u"canceled"_s);
    startApp();
    signIn(local::demoAccount());
    closeHomeWindows();

    ASSERT_TRUE(window->router()->go(u"/home/subscription"_s));
    ASSERT_TRUE(test::waitUntil([&] {
        // The order of the checks matters, as details() goes through the first two pointers.
        return subscription() && subscription()->view() && details()->planButton() &&
               details()->planButton()->text() == u"SUBSCRIBE"_s;
    }));
    EXPECT_EQ(details()->statusLabel()->text(), u"canceled"_s);
    EXPECT_EQ(details()->creditsLabel()->text(), u"250"_s);

    QTest::mouseClick(details()->planButton(), Qt::LeftButton);
    // The popup can exist before a price is selected, so both are awaited before another price is
    // chosen.
    ASSERT_TRUE(test::waitUntil(
        [&] { return dialog<PlansPopup>() && dialog<PlansPopup>()->content()->selectedPrice(); }));
    auto *plans = dialog<PlansPopup>()->content();
    plans->choosePrice(1);
    QTest::mouseClick(plans->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !opened.isEmpty(); }));
    ASSERT_TRUE(opened.last().toString().startsWith(service.rootUrl() + u"/checkout/"_s));
    payInBrowser(opened.last());

    // The dialog's poll runs every 5 seconds of the real clock.
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }, std::chrono::seconds(15)));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Success"_s);
    QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        // The 250 credits from before and the 250 of the new plan make 500.
        return window->overlay()->routes().isEmpty() && details()->creditsLabel()->text() == u"500"_s &&
               details()->planLabel()->text() == u"250 credits / month"_s;
    }));
    EXPECT_EQ(details()->planButton()->text(), u"UPGRADE"_s);
    EXPECT_EQ(details()->statusLabel()->text(), u"active"_s);

    // A report built in one of the organization's cases spends its credits and shows in the usage.
    auto api = Locator::get<ApiProvider>();
    CreateReportRequest request{
        std::nullopt, {u"file-mri"_s}, u"Spine Chronology"_s, u"medical_report"_s, {}};
    test::await(api->createReport(u"case-carter"_s, request, local::demoAccount().userId));
    window->router()->go(u"/home/cases"_s);
    // Waiting for the old page to go ensures that the next wait can't be met by it. The report was
    // made through the API, not the page, so a newly opened page is used to look for it.
    ASSERT_TRUE(test::waitUntil([&] { return subscription() == nullptr; }));
    window->router()->go(u"/home/subscription"_s);
    ASSERT_TRUE(test::waitUntil([&] { return subscription() && subscription()->view(); }));
    subscription()->view()->tabs()->setCurrentIndex(1);
    auto *usage = subscription()->view()->usageContent();
    const auto hasReport = [&] {
        for (int row = 0; row < usage->model()->rowCount(); ++row) {
            // Column 4, counted from 0, is the report name, the same place as in the CSV header
            // checked below.
            if (usage->model()->index(row, 4).data().toString() == u"Spine Chronology"_s)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(test::waitUntil(hasReport));
    // Only a change from 500 is checked, so the test doesn't depend on the report's price.
    EXPECT_NE(details()->creditsLabel()->text(), u"500"_s);
    QTest::mouseClick(usage->downloadButton(), Qt::LeftButton);
    QFile csv(dir.filePath(u"usage.csv"_s));
    // Opened with no wait after the click, so the file must be written before the click handler
    // returns.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("Date,User,Case Name,Report Type,Report Name,Credits\n"));
    // Starts at the comma after the date, which keeps the check free of the day it runs.
    EXPECT_TRUE(bytes.contains(",Dana Whitfield,John Carter,"));
    EXPECT_TRUE(bytes.contains(",Spine Chronology,"));

    // The referral window from the navigation, and its code on the clipboard.
    auto *home = qobject_cast<HomeBase *>(window->routerView()->homeShell());
    auto *entry = home->rail()->items()->entry(u"Referral Program"_s);
    ASSERT_TRUE(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<ReferralWindow>() != nullptr; }));
    auto *referral = dialog<ReferralWindow>();
    // The window shows before its code can be copied, so the click waits for the button's "ready"
    // property.
    ASSERT_TRUE(test::waitUntil([&] { return referral->copyButton()->property("ready").toBool(); }));
    QTest::mouseClick(referral->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), service.store().billing().referralCode(u"org-demo"_s));

    // Signing out forgets the billing of the previous user.
    auto *scope = window->appScope();
    // Without this check, a usage state that had never loaded would also pass the final one.
    ASSERT_TRUE(std::holds_alternative<UsageLoadedState>(scope->usageBloc()->state()));
    scope->authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    EXPECT_TRUE(
        test::waitUntil([&] { return std::holds_alternative<UsageInitial>(scope->usageBloc()->state()); }));
}

} // namespace
} // namespace vesparo
