// Maintenance end to end: the real start-up against the local service in-process, with the demo user's
// invitations pending and the referral pop-up due; the maintenance window comes up first and the windows
// that open after it wait beneath it until it lifts.
#include "billing/billing_store.h"
#include "core/json.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/referral/referral_window.h"
#include "presentation/maintenance/maintenance_window.h"
#include "presentation/notification/invitation_window.h"
#include "presentation/overlay/snack_bar.h"
#include "store/service_store.h"

#include "ui/road_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QSettings>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

QByteArray appMeta(bool maintenance)
{
    return JsonMap{{u"version"_s, u"2.0.1"_s},
                   {u"build"_s, 1},
                   {u"web_reload_required"_s, false},
                   {u"win_download_required"_s, false},
                   {u"win_installer_url"_s, u"https://downloads.vesparo.com/setup.exe"_s},
                   {u"under_maintenance"_s, maintenance},
                   {u"maintenance_info"_s, QString()}}
        .toJson();
}

class MaintenanceRoadTest : public test::RoadFixture {
protected:
    void TearDown() override
    {
        RoadFixture::TearDown();
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    template <typename T> OverlayRoute *routeOf() const
    {
        for (auto *route : window->overlay()->routes()) {
            if (qobject_cast<T *>(route->content()))
                return route;
        }
        return nullptr;
    }

    // A click where the platform puts it: on whatever is on top at that spot.
    void clickAt(QWidget *on, QPoint at)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, on->mapTo(window.get(), at));
    }
    void clickAccept()
    {
        auto *invitations = qobject_cast<InvitationWindow *>(routeOf<InvitationWindow>()->content());
        clickAt(invitations->list()->viewport(), invitations->acceptButtonRect(0).center());
    }
    void clickCopy()
    {
        auto *referral = qobject_cast<ReferralWindow *>(routeOf<ReferralWindow>()->content());
        clickAt(referral->copyButton(), referral->copyButton()->rect().center());
    }

    qsizetype responds() const
    {
        return service.journal().matching(u"users/{uid}/invitations/{id}/respond"_s).size();
    }
};

TEST_F(MaintenanceRoadTest, TheWindowsThatOpenAtStartWaitBeneathTheMaintenanceWindow)
{
    startApp();
    signIn(local::demoAccount());
    if (HasFatalFailure())
        return;

    // The program quits; the service goes into maintenance; the referral pop-up is due again.
    QSettings().remove(u"NextReferralPopupTime"_s);
    service.appMeta().setContent(appMeta(true));
    // The settings (which the home page, its invitations and the referral pop-up wait for) come in only
    // once the maintenance window is up, as on a slow line: the windows open after it.
    service.injectFault({.path = u"users/{uid}/modules"_s, .hold = true});
    startApp();
    const auto veil = [&] { return routeOf<MaintenanceWindow>(); };
    ASSERT_TRUE(test::waitUntil([&] { return veil() != nullptr; }));
    QGuiApplication::clipboard()->clear();
    service.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return routeOf<InvitationWindow>() && routeOf<ReferralWindow>(); }));
    ASSERT_TRUE(test::waitUntil([&] {
        return qobject_cast<ReferralWindow *>(routeOf<ReferralWindow>()->content())
            ->copyButton()
            ->property("ready")
            .toBool();
    }));
    EXPECT_EQ(window->overlay()->topRoute(), veil());

    // Only "System Maintenance" takes the input: nothing is answered, nothing copied.
    clickAccept();
    clickCopy();
    for (const auto key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(window->windowHandle(), key);
    test::processEventsFor(std::chrono::milliseconds(200)); // an answer would have gone out by now
    EXPECT_EQ(responds(), 0);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(routeOf<InvitationWindow>() && routeOf<ReferralWindow>());

    // The maintenance ends; the next check, when the program comes back to the front, lifts the veil.
    service.appMeta().setContent(appMeta(false));
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(test::waitUntil([&] { return veil() == nullptr; }));
    // The windows are there and work, top first.
    for (int i = 0; i < 2; ++i) {
        auto *top = window->overlay()->topRoute();
        ASSERT_TRUE(top);
        if (qobject_cast<ReferralWindow *>(top->content())) {
            clickCopy();
            ASSERT_TRUE(test::waitUntil([&] {
                return QGuiApplication::clipboard()->text() ==
                       service.store().billing().referralCode(u"org-demo"_s);
            }));
            top->pop();
        } else {
            clickAccept();
            ASSERT_TRUE(test::waitUntil([&] {
                auto *snack = window->overlay()->currentSnackBar();
                return responds() == 1 && snack && snack->text() == u"Accepted the invitation"_s;
            }));
            top->pop();
        }
        ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->topRoute() != top; }));
    }
}

} // namespace
} // namespace vesparo
