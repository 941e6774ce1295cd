// The subscription page, its plan dialog and its usage at both widths, for a look by eye:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='*SubscriptionShots*'
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/home/subscription/desktop/subscription_desktop_view.h"
#include "presentation/home/subscription/shared/plans_content.h"
#include "presentation/home/subscription/shared/plans_popup.h"
#include "presentation/home/subscription/subscription_management.h"

#include "support/screenshots.h"
#include "ui/subscription/subscription_fixture.h"

#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Runs at each width given at the end of the file: GetParam() is both the window's width and the
// suffix of its pictures. The waits and assertions hold without a screenshot folder too; only the
// pictures are then left out.
class SubscriptionShots : public test::SubscriptionFixture, public ::testing::WithParamInterface<int> {
protected:
    // For "plans_new" at 800 the name is "plans_new_800", so the two widths do not overwrite each
    // other's picture.
    void shoot(const QString &name)
    {
        test::saveScreenshot(ui->window.get(), name + u'_' + QString::number(GetParam()));
    }
};

TEST_P(SubscriptionShots, Screens)
{
    // A fixed time keeps the dates of the charges the same from run to run.
    const QDateTime when(QDate(2026, 1, 10), QTime(10, 15, 7), Qt::UTC);
    billing().charge(billing().account(u"org-demo"_s), {u"org-demo"_s,
                                                        when,
                                                        u"Dana Whitfield"_s,
                                                        u"John Carter"_s,
                                                        u"medical"_s,
                                                        u"Medical Chronology"_s,
                                                        10,
                                                        {}});
    billing().charge(billing().account(u"org-demo"_s), {u"org-demo"_s,
                                                        when.addDays(2),
                                                        u"Sam Ortega"_s,
                                                        u"Emma Stone"_s,
                                                        u"pi"_s,
                                                        u"Personal Injury Summary, Volume 2"_s,
                                                        20,
                                                        {}});
    // Set before the page opens, as are the charges, so that its first load already finds both.
    billing().setSubscriptionStatus(u"org-demo"_s, u"past_due"_s);
    openPage(local::secondAccount(), u"org-demo"_s, GetParam());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    shoot(u"subscription_details"_s);
    page->view()->tabs()->setCurrentIndex(1);
    shoot(u"subscription_usage"_s);

    // The first window goes before the second is built, and page is cleared with it so that
    // nothing reaches for the old page in between.
    ui.reset();
    page = nullptr;
    billing().setSubscriptionStatus(u"org-demo"_s, u"active"_s);
    ui = std::make_unique<test::UiTestWindow>(QSize(GetParam(), 800));
    ui->pageLayout->setContentsMargins(0, 0, 0, 0);
    // This page is built by hand rather than through openPage, so the organizations are asked for
    // here, after the status change.
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    page = new SubscriptionManagement(context(), u"org-harbor"_s);
    ui->pageLayout->addWidget(page);
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-harbor"_s); }));
    shoot(u"subscription_owner"_s);
    PlansPopup::show(page, context(), u"/home/subscription"_s, std::nullopt, u"org-harbor"_s);
    auto *popup = top<PlansPopup>();
    // The popup may open before it has a price selected; index 1 is chosen only once it has one.
    ASSERT_TRUE(test::waitUntil([&] { return popup->content()->selectedPrice().has_value(); }));
    popup->content()->choosePrice(1);
    shoot(u"plans_new"_s);
    QTest::mouseClick(popup->content()->actionButton(), Qt::LeftButton);
    // The picture is of the popup while it polls, so the click's effect is awaited first.
    ASSERT_TRUE(test::waitUntil([&] { return popup->content()->isPolling(); }));
    shoot(u"plans_waiting"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, SubscriptionShots, ::testing::Values(1280, 800));

} // namespace
} // namespace vesparo
