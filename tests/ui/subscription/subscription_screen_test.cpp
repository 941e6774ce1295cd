// The subscription page, its plan dialog and its usage history against the demo service: the demo user
// owns "Whitfield & Ortega LLP" (org-demo); the second user owns "Harbor Medical Review" (org-harbor)
// and is a member of org-demo.
#include "bloc/user_event/user_event_bloc.h"
#include "presentation/components/address_not_opened_dialog.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/subscription/desktop/subscription_desktop_view.h"
#include "presentation/home/subscription/shared/billing_link.h"
#include "presentation/home/subscription/shared/compact_organization_selector.h"
#include "presentation/home/subscription/shared/plans_content.h"
#include "presentation/home/subscription/shared/plans_popup.h"
#include "presentation/home/subscription/shared/quantity_area.h"
#include "presentation/home/subscription/shared/subscription_details.h"
#include "presentation/home/subscription/shared/usage_content.h"
#include "presentation/home/subscription/shared/usage_table_model.h"
#include "presentation/overlay/snack_bar.h"

#include "support/screenshots.h"
#include "ui/subscription/subscription_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using local::demoAccount;
using local::secondAccount;

// Drives the page through widget clicks and checks the outcome in the widgets, in the usage bloc's
// state and in the requests the demo service received. The order matters: store changes come
// before openPage, so that the first load already carries them, and the helpers that read the view
// come after a wait that has seen the page loaded.
class SubscriptionScreenTest : public test::SubscriptionFixture {
protected:
    // Reads the view afresh on each call, so after a resize that swaps the layout it gives the
    // current details and not a stale pointer. It dereferences page->view(), so a wait such as
    // loadedFor must have held first.
    SubscriptionDetails *details() const { return page->view()->details(); }
    PlansContent *plans() const
    {
        // Only the topmost route is looked at: once a notice or another dialog covers the plans
        // this returns null. Tests that need the content at that time keep their own pointer to
        // it.
        auto *popup = top<PlansPopup>();
        return popup ? popup->content() : nullptr;
    }
    void openPlans()
    {
        // The wait names org-demo, so this helper suits only pages that show that organization.
        ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
        auto *button = details()->planButton();
        // The plan button is null for a user who may not change the plan, and hidden on the free
        // plan, where the banner's button leads to the same dialog. Checking both covers the
        // active, ended and free cases.
        QTest::mouseClick(button && button->isVisible() ? button : details()->bannerButton(), Qt::LeftButton);
        // The popup alone is not enough: tests press the action button or read the price right
        // after this, so a price must be selected first.
        ASSERT_TRUE(test::waitUntil([&] { return plans() && plans()->selectedPrice(); }));
    }
    // Moves the fake clock that context() handed to the page, so no real time passes. The answer
    // to a poll still arrives through the event loop, which is why the callers go on to wait for
    // its effect.
    void advancePoll() { clock->advance(std::chrono::seconds(5)); }
    QString lastSessionId()
    {
        // The id comes from the bloc's state, so it is there only once the checkout has been
        // created. Callers wait for isPolling() first and otherwise get an empty string.
        const auto *s = usage();
        return s && s->sessionId ? *s->sessionId : QString();
    }
    int purchaseEvents() const
    {
        // Searches the raw bodies of the received requests. contains() adds 0 or 1 for each
        // request, so two events batched into one body would count as one.
        int n = 0;
        for (const auto &r : service.receivedRequests())
            n += r.body.contains("vs_user_subscription_purchased");
        return n;
    }
};

TEST_F(SubscriptionScreenTest, RouteOrganizationIsSelectedWhenListed)
{
    // This user's own organization is org-harbor, which is also the one selected without a route
    // id, so a selection of org-demo can only come from the route.
    openPage(secondAccount(), u"org-demo"_s);
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    EXPECT_EQ(page->selectedOrganizationId(), u"org-demo"_s);
    ASSERT_TRUE(page->view()->selector());
    EXPECT_EQ(page->view()->selector()->comboBox()->currentData().toString(), u"org-demo"_s);
    // A member, not the owner: no plan button and no billing link.
    EXPECT_FALSE(details()->planButton());
    // The billing link object exists for members too; what is missing is its label. For a member
    // the plan button is null and not merely hidden.
    EXPECT_FALSE(page->view()->billingLink()->label());

    // Switching keeps the usage frame and loads the other organization.
    page->view()->selector()->comboBox()->activated(0);
    // Emitting activated does what a user's pick of row 0 does. Both conditions are needed,
    // because loadedFor looks at the credits and the view but says nothing about which
    // organization the page has selected.
    ASSERT_TRUE(test::waitUntil(
        [&] { return loadedFor(u"org-harbor"_s) && page->selectedOrganizationId() == u"org-harbor"_s; }));
    ASSERT_TRUE(details()->planButton());
    EXPECT_EQ(details()->planButton()->text(), u"UPGRADE"_s);
    // A later organization list brings the route's organization back.
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    // The selection has to move from org-harbor back to org-demo here, so this wait cannot pass on
    // the state left by the switch above.
    ASSERT_TRUE(test::waitUntil(
        [&] { return page->selectedOrganizationId() == u"org-demo"_s && loadedFor(u"org-demo"_s); }));
}

TEST_F(SubscriptionScreenTest, ASettingsReloadThatChangesNothingShownKeepsTheViewAndItsTab)
{
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    // A QPointer turns null when its object is destroyed. The comparison below therefore fails if
    // the view was rebuilt, even if the new one were allocated at the same address.
    QPointer<SubscriptionDesktopView> view = page->view();
    view->tabs()->setCurrentIndex(1);

    // As after an invitation accepted from the bell: the settings load again with the same list.
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    // loadedFor may still be true from the first load, so the settings bloc must also be idle,
    // which shows that the reload has been handled.
    ASSERT_TRUE(
        test::waitUntil([&] { return scope->userSettingsBloc()->isIdle() && loadedFor(u"org-demo"_s); }));
    EXPECT_EQ(page->view(), view.data());
    EXPECT_EQ(page->view()->tabs()->currentIndex(), 1) << "still on \"Credit Usage\"";

    // Another layout starts on its first tab.
    ui->window->resize(500, 800);
    // A width of 500 is below the 600 at which the page changes layout. The view is checked as
    // well because the old one is replaced, and the tab index is then read from the new one.
    ASSERT_TRUE(test::waitUntil([&] { return page->isMobile() && page->view(); }));
    EXPECT_EQ(page->view()->tabs()->currentIndex(), 0);
}

TEST_F(SubscriptionScreenTest, WithoutRouteTheFirstOrganizationAndUnlistedIdsStay)
{
    openPage(secondAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-harbor"_s); }));
    EXPECT_EQ(page->selectedOrganizationId(), u"org-harbor"_s);
    // deleteLater leaves the old page alive until the event loop runs. Clearing the pointer at
    // once keeps the helpers off an object that is about to go.
    page->deleteLater();
    page = nullptr;

    page = new SubscriptionManagement(context(), u"org-elsewhere"_s);
    ui->pageLayout->addWidget(page);
    ASSERT_TRUE(test::waitUntil([&] { return page->view() != nullptr; }));
    // An id that is not in the user's list is kept as it is and not replaced by the first
    // organization. The box then has no matching row, hence index -1, and no way to the plans is
    // offered.
    EXPECT_EQ(page->selectedOrganizationId(), u"org-elsewhere"_s);
    EXPECT_EQ(page->view()->selector()->comboBox()->currentIndex(), -1);
    EXPECT_FALSE(details()->planButton());
    // isVisibleTo(page) also takes hidden parents into account, so it is enough that the banner
    // around the button is hidden. isHidden() would look at the button's own flag alone.
    EXPECT_FALSE(details()->bannerButton()->isVisibleTo(page));
}

TEST_F(SubscriptionScreenTest, PastDueReadsPastDueWithTheRedIconAndSubscribe)
{
    // Set before the page opens, so that the first load already brings this status.
    billing().setSubscriptionStatus(u"org-demo"_s, u"past_due"_s);
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    EXPECT_FALSE(page->view()->selector()); // one organization
    EXPECT_EQ(details()->statusLabel()->text(), u"past due"_s);
    EXPECT_EQ(details()->statusIcon()->property("statusIcon").toString(), u"error"_s);
    EXPECT_EQ(details()->statusIcon()->toolTip(),
              u"Payment on the latest finalized invoice either failed or wasn't attempted."_s);
    // A past-due plan keeps its plan line and credits on show, but its button starts a new
    // subscription, where an active one reads UPGRADE.
    EXPECT_EQ(details()->planButton()->text(), u"SUBSCRIBE"_s);
    EXPECT_EQ(details()->planLabel()->text(), u"100 credits / month"_s);
    EXPECT_EQ(details()->creditsLabel()->text(), u"250"_s);
    EXPECT_FALSE(page->view()->billingLink()->isHidden());
    // A click in the middle of the label need not hit the link inside its sentence, so the portal
    // is also opened directly. That is why the checks ask for a non-empty list and its last entry
    // and not for a count.
    QTest::mouseClick(page->view()->billingLink()->label(), Qt::LeftButton);
    page->view()->billingLink()->openPortal();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().host(), u"billing.vesparo.com"_s);

    // SUBSCRIBE starts a new checkout: the dialog has a promotion code.
    openPlans();
    EXPECT_TRUE(plans()->isNewSubscription());
    EXPECT_FALSE(plans()->promotionRow()->isHidden());
}

TEST_F(SubscriptionScreenTest, FreePlanShowsTheBannerToOwnersOnly)
{
    // With no subscription left the labels fall back to "N / A" and "--", and the way to the plans
    // moves from the plan button to the banner.
    billing().account(u"org-demo"_s).subscriptions.clear();
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    EXPECT_FALSE(details()->banner()->isHidden());
    EXPECT_FALSE(details()->bannerButton()->isHidden());
    EXPECT_EQ(details()->planLabel()->text(), u"N / A"_s);
    EXPECT_EQ(details()->periodLabel()->text(), u"--"_s);
    EXPECT_EQ(details()->statusLabel()->text(), u"--"_s);
    EXPECT_TRUE(details()->statusIcon()->isHidden());
    // For an owner the plan button still exists here and is only hidden, so a null check alone
    // would not tell that it cannot be clicked. openPlans tests isVisible() for this reason.
    EXPECT_TRUE(details()->planButton()->isHidden());
    EXPECT_TRUE(page->view()->billingLink()->isHidden());
}

TEST_F(SubscriptionScreenTest, ALongOrganizationNameEndsInAnEllipsisWithinTheBox)
{
    const QString longName =
        u"Harbor Medical Review and Litigation Support Associates of the Greater Bay Area"_s;
    // The name is changed in the service's store before sign-in, so it reaches the box through the
    // ordinary organization list.
    for (auto &org : service.store().data().organizations) {
        if (org.id == u"org-harbor"_s)
            org.name = longName;
    }
    openPage(secondAccount(), u"org-harbor"_s);
    for (const int width : {1280, 800, 470}) {
        SCOPED_TRACE(width);
        ui->window->resize(width, 800);
        // The page counts as mobile up to a width of 600: 1280 and 800 give the desktop layout,
        // 470 the mobile one. Waiting for it keeps the checks from reading the layout of the
        // previous width.
        ASSERT_TRUE(test::waitUntil([&] { return page->isMobile() == (width <= 600); }));
        ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-harbor"_s); }));
        // Fetched again on each pass, since crossing 600 replaces the view and the selector with
        // it.
        CompactOrganizationSelector *selector = nullptr;
        ASSERT_TRUE(
            test::waitUntil([&] { return (selector = page->view()->selector()) && selector->isVisible(); }));
        QComboBox *box = selector->comboBox();
        ASSERT_TRUE(test::waitUntil([&] { return box->width() > 0 && box->currentText() == longName; }))
            << box->currentText().toStdString() << " of " << box->count();
        const QString shown = selector->shownName();
        EXPECT_TRUE(shown.endsWith(u"…"_s)) << shown.toStdString();
        // chopped(1) drops the ellipsis, which is a single character. What remains must be the
        // unchanged start of the full name, so the text is cut at its end and not in the middle.
        EXPECT_TRUE(longName.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(box->toolTip(), longName) << "the whole name on hover";
        // The box and its name stay inside the window: nothing to scroll sideways for.
        const QRect inWindow(selector->mapTo(ui->window.get(), QPoint(0, 0)), selector->size());
        // QRect::right() is left + width - 1, so a selector that ends flush with a window 470 wide
        // has a right() of 469.
        EXPECT_LE(inWindow.right(), ui->window->width()) << "selector ends at " << inWindow.right();
        test::saveScreenshot(ui->window.get(), u"subscription_long_organization_%1"_s.arg(width));
        // A name that fits shows whole.
        box->setCurrentIndex(box->findData(u"org-demo"_s));
        // setCurrentIndex does not emit activated, the signal that stands for a user's pick, so
        // this looks at how the box draws a short name without asking the page to switch
        // organizations. The tooltip goes away because nothing is cut off.
        EXPECT_EQ(selector->shownName(), box->currentText());
        EXPECT_TRUE(box->toolTip().isEmpty());
        // Puts the long name back, because the next width begins by waiting for it as the box's
        // current text.
        box->setCurrentIndex(box->findData(u"org-harbor"_s));
    }
}

TEST_F(SubscriptionScreenTest, NarrowWindowUsesTheMobileLayout)
{
    // At 560 the page starts out in the mobile layout, so this covers the choice made on opening
    // as well as the later change on a resize to 1000.
    openPage(demoAccount(), std::nullopt, 560);
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    EXPECT_TRUE(page->isMobile());
    EXPECT_EQ(page->view()->tabs()->tabText(0), u"Details"_s);
    EXPECT_EQ(page->view()->tabs()->tabText(1), u"Usage"_s);
    ui->window->resize(1000, 800);
    ASSERT_TRUE(test::waitUntil([&] { return page->view() && !page->isMobile(); }));
    EXPECT_EQ(page->view()->tabs()->tabText(0), u"Subscription Details"_s);
}

// The plan button stands beside the plan when there is room and below it in a narrow window, always
// inside the card and the page's width (no sideways scrolling that hides half of it).
TEST_F(SubscriptionScreenTest, PlanButtonFitsTheCardAtEveryWidth)
{
    // The widths share one page, so each case starts from the layout the last one left. The second
    // 1280 checks that the button returns to its place beside the plan after it had moved below.
    const struct {
        int width;
        bool beside;
    } cases[] = {{1280, true}, {800, true}, {470, false}, {1280, true}};
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        ui->window->resize(c.width, 800);
        QScrollArea *scroll = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            auto *button = page->view() ? details()->planButton() : nullptr;
            // QScrollArea makes its content a child of the viewport, so the scroll area is the
            // grandparent of the details. The cast gives null if the nesting is different, and the
            // wait then fails.
            scroll =
                button ? qobject_cast<QScrollArea *>(details()->parentWidget()->parentWidget()) : nullptr;
            return scroll && button->isVisible() && button->text() == u"UPGRADE"_s &&
                   ui->window->width() == c.width;
        }));
        // The layouts settle after the resize: wait for the button's place, then say what is wrong.
        const auto placed = [&] {
            // The button and the plan label are both mapped into the viewport's coordinates, so
            // the scroll position counts and a button scrolled out of sight is not contained in
            // this rectangle.
            const QRect shown = scroll->viewport()->rect();
            QPushButton *button = details()->planButton();
            QLabel *plan = details()->planLabel();
            const QRect buttonRect(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            const QRect planRect(plan->mapTo(scroll->viewport(), QPoint(0, 0)), plan->size());
            // Beside means that the button starts right of the label's right edge and above its
            // bottom; the second condition rules out a button that is to the right but on a lower
            // row.
            const bool beside = buttonRect.left() > planRect.right() && buttonRect.top() < planRect.bottom();
            const bool below = buttonRect.top() > planRect.bottom();
            return std::tuple(shown.contains(buttonRect), scroll->horizontalScrollBar()->isVisible(),
                              c.beside ? beside : below);
        };
        // The target reads: inside the viewport, no horizontal bar, in the expected place. The
        // result is dropped on purpose, because a timeout here would not say which of the three
        // failed; the separate checks below do.
        static_cast<void>(test::waitUntil([&] { return placed() == std::tuple(true, false, true); }));
        const auto [inside, sideways, where] = placed();
        EXPECT_TRUE(inside);
        EXPECT_FALSE(sideways);
        EXPECT_TRUE(where) << (c.beside ? "beside the plan" : "below the plan");
    }
}

// A checkout with a fake browser and the poll on the fake clock: "complete" brings "Success" once.
TEST_F(SubscriptionScreenTest, CheckoutCompletesOnceThroughThePoll)
{
    // A canceled subscription makes the dialog start a new checkout, with promotion code and
    // browser, and not a change of the running plan.
    billing().setSubscriptionStatus(u"org-demo"_s, u"canceled"_s);
    openPage(demoAccount());
    openPlans();
    // Kept because plans() returns null as soon as the "Success" notice lies on top, while the
    // polling state still has to be read after that.
    auto *content = plans();
    EXPECT_EQ(content->selectedPrice()->priceId, u"price-starter-month"_s);
    EXPECT_TRUE(content->quantityArea()->isHidden());
    EXPECT_EQ(content->planLine()->text(), u"To subscribe: 100 credits (49.0 USD) / month"_s);

    content->choosePrice(1); // several units allowed
    ASSERT_FALSE(content->quantityArea()->isHidden());
    QTest::mouseClick(content->quantityArea()->plusButton(), Qt::LeftButton);
    QTest::mouseClick(content->quantityArea()->plusButton(), Qt::LeftButton);
    // The quantity starts at 1 and two presses make it 3. One unit is 250 credits at 29.99 USD, so
    // the line shows 3 x 250 = 750 credits and 3 x 29.99 = 89.97 USD.
    EXPECT_EQ(content->planLine()->text(), u"To subscribe: 750 credits (89.97 USD) / month"_s);
    content->promotionField()->setText(u"  FRIEND  "_s);
    QTest::mouseClick(content->actionButton(), Qt::LeftButton);
    // Waiting begins with the click itself, before any answer. Polling starts later, once the
    // session exists and its address has gone to the opener.
    EXPECT_TRUE(content->isWaiting());
    ASSERT_TRUE(test::waitUntil([&] { return !opened.isEmpty() && content->isPolling(); }));
    EXPECT_TRUE(opened.last().toString().startsWith(service.rootUrl() + u"/checkout/"_s));
    EXPECT_FALSE(content->waitingHint()->isHidden());
    bool promo = false;
    // The body is compared whole, so it proves the quantity of 3 and also that the blanks typed
    // around the code were trimmed. Using |= keeps a match from an earlier request when later ones
    // differ.
    for (const auto &r : service.receivedRequests())
        promo |= r.path.endsWith(u"/session"_s) && r.body == R"({"quantity":3,"promo_code":"FRIEND"})";
    EXPECT_TRUE(promo);

    advancePoll(); // still open
    // Makes sure that one poll was answered while the session was still open. Without this wait
    // the checkout could be completed before that answer, and the step from open to complete would
    // not be tested.
    ASSERT_TRUE(test::waitUntil([&] { return usage() && usage()->sessionStatus == SessionStatus::open; }));
    // This changes the service only; the page learns of it through the next poll.
    billing().completeCheckout(billing().checkoutSession(lastSessionId()));
    advancePoll();
    ASSERT_TRUE(test::waitUntil([&] { return top<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(top<NoticeDialog>()->title(), u"Success"_s);
    EXPECT_EQ(top<NoticeDialog>()->message(), u"Your subscription has been updated."_s);
    advancePoll(); // the session has ended: the timer stops, nothing more is announced
    EXPECT_TRUE(test::waitUntil([&] { return !content->isPolling(); }));
    ASSERT_TRUE(test::waitUntil([&] { return purchaseEvents() == 1; }));

    QTest::mouseClick(top<NoticeDialog>()->okButton(), Qt::LeftButton);
    // One OK closes the notice and the plans beneath it, which leaves no route, and the page loads
    // its usage again.
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->routes().isEmpty() && loadedFor(u"org-demo"_s); }));
    EXPECT_EQ(details()->planLabel()->text(), u"250 credits / month"_s);
    // The demo organization has 250 credits before a purchase, and the three units bring 750,
    // which makes 1000. The plan label names a single unit, 250 credits / month.
    EXPECT_EQ(details()->creditsLabel()->text(), u"1000"_s);
    EXPECT_EQ(details()->planButton()->text(), u"UPGRADE"_s);
    // Counted again after the dialogs have closed and the page has reloaded, so that an event sent
    // a second time by either of those would be noticed.
    EXPECT_EQ(purchaseEvents(), 1);
}

TEST_F(SubscriptionScreenTest, ExpiredCheckoutOffersRefresh)
{
    billing().setSubscriptionStatus(u"org-demo"_s, u"canceled"_s);
    openPage(demoAccount());
    openPlans();
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return plans()->isPolling(); }));
    // lastSessionId() is usable here because polling has begun, which means the session id has
    // arrived.
    billing().expireCheckout(billing().checkoutSession(lastSessionId()));
    advancePoll();
    // An expired session opens no dialog: the popup stays on top, so plans() keeps working, and
    // the waiting hint gives way to the refresh button.
    ASSERT_TRUE(test::waitUntil([&] { return !plans()->refreshButton()->isHidden(); }));
    EXPECT_TRUE(plans()->waitingHint()->isHidden());
    advancePoll();
    EXPECT_TRUE(test::waitUntil([&] { return !plans()->isPolling(); }));
    QTest::mouseClick(plans()->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return ui->host->routes().isEmpty(); }));
    EXPECT_EQ(purchaseEvents(), 0);
}

// A checkout that cannot be created must not leave "Please do not close this window" for good.
TEST_F(SubscriptionScreenTest, FailedCheckoutReturnsToThePlans)
{
    billing().setSubscriptionStatus(u"org-demo"_s, u"canceled"_s);
    openPage(demoAccount());
    openPlans();
    // Injected after the plans have loaded, and its path matches only the creation of a session,
    // so the dialog itself opens normally.
    service.injectFault(
        {.path = u"users/{uid}/organizations/{orgId}/prices/{priceId}/session"_s, .status = 500});
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(plans()->isWaiting());
    // The click has already put the content into its waiting state, so this sees the state being
    // left when the 500 arrives. The user hears of the failure through the presenter.
    ASSERT_TRUE(test::waitUntil([&] { return !plans()->isWaiting(); }));
    EXPECT_FALSE(plans()->isPolling());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty(); }));
}

// A machine without a browser: the page was never opened, so there is nothing to wait for. The user is
// told, with the address to copy, and is back at the plans.
TEST_F(SubscriptionScreenTest, CheckoutWithoutABrowserGivesTheAddressAndReturnsToThePlans)
{
    billing().setSubscriptionStatus(u"org-demo"_s, u"canceled"_s);
    // The opener still records the address and then returns false, so opened gains an entry even
    // though no page was shown.
    browserOpens = false;
    openPage(demoAccount());
    openPlans();
    // The dialog lies over the plans: their content is read through this pointer while it shows.
    QPointer<PlansContent> content = plans();
    QTest::mouseClick(content->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<AddressNotOpenedDialog>() != nullptr; }));
    ASSERT_EQ(opened.size(), 1);
    auto *dialog = top<AddressNotOpenedDialog>();
    EXPECT_EQ(
        dialog->message(),
        u"The payment page could not be opened in a browser. Copy its address into a browser to pay."_s);
    ASSERT_TRUE(dialog->addressField());
    EXPECT_EQ(QUrl(dialog->addressField()->text()), opened.first());
    EXPECT_TRUE(dialog->addressField()->isReadOnly());
    QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QUrl(QApplication::clipboard()->text()), opened.first());
    // The content must have outlived the dialog on top of it: the same plans are returned to after
    // OK. It is read through the kept pointer because plans() is null at this moment.
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->isWaiting()) << "no \"Please do not close this window\" for a page never opened";
    EXPECT_FALSE(content->isPolling());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<PlansPopup>() != nullptr; }));
    EXPECT_EQ(plans()->actionButton()->text(), u"Proceed to Checkout"_s);
    // The failure is told by the address dialog alone and is not reported a second time through
    // the presenter.
    EXPECT_TRUE(presenter->shown.isEmpty());

    // With a browser the same plans go on to the payment.
    browserOpens = true;
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return plans()->isPolling(); }));
    EXPECT_TRUE(plans()->isWaiting());
    // One address from the failed attempt and one from this one: the second press asks the opener
    // again.
    EXPECT_EQ(opened.size(), 2);
}

// The billing portal is the only way to change the card: without a browser its address is given to copy.
TEST_F(SubscriptionScreenTest, BillingPortalWithoutABrowserGivesTheAddress)
{
    browserOpens = false;
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    auto *link = page->view()->billingLink()->label();
    ASSERT_TRUE(test::waitUntil([&] { return link->isVisible(); }));
    // On "billing portal", the link that ends the sentence.
    const QPoint at(
        link->fontMetrics().horizontalAdvance(u"To change your credit card info, go to your billing"_s),
        link->height() / 2);
    QTest::mouseClick(link, Qt::LeftButton, {}, at);
    ASSERT_TRUE(test::waitUntil([&] { return top<AddressNotOpenedDialog>() != nullptr; }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().host(), u"billing.vesparo.com"_s);
    ASSERT_TRUE(top<AddressNotOpenedDialog>()->addressField());
    EXPECT_EQ(QUrl(top<AddressNotOpenedDialog>()->addressField()->text()), opened.first());
    QTest::mouseClick(top<AddressNotOpenedDialog>()->okButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return ui->host->routes().isEmpty(); }));

    browserOpens = true;
    QTest::mouseClick(link, Qt::LeftButton, {}, at);
    // Checked right after the click without a wait, so the portal's address has to reach the
    // opener while the click is being handled.
    EXPECT_EQ(opened.size(), 2);
    test::processEventsFor(std::chrono::milliseconds(50)); // asserting no dialog opens
    EXPECT_TRUE(ui->host->routes().isEmpty());
}

// The payment page's address comes from the service: only https, or plain http to this machine, is opened.
TEST_F(SubscriptionScreenTest, CheckoutAddressOfAnotherSchemeIsNotOpened)
{
    billing().setSubscriptionStatus(u"org-demo"_s, u"canceled"_s);
    openPage(demoAccount());
    openPlans();
    // The answer is a success with a session id, so only its address can stop the checkout. It is
    // plain http to another host, while the demo service's own checkout pages are accepted in the
    // other tests.
    service.injectFault({.path = u"users/{uid}/organizations/{orgId}/prices/{priceId}/session"_s,
                         .status = 200,
                         .body = R"({"checkout_url":"http://pay.example.com/c/cs_1","session_id":"cs_1"})"});
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty(); }));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(plans()->isWaiting());
    EXPECT_FALSE(plans()->isPolling());
}

TEST_F(SubscriptionScreenTest, ChangeHasNoPromotionRowAndSucceeds)
{
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    EXPECT_EQ(details()->planButton()->text(), u"UPGRADE"_s);
    EXPECT_EQ(details()->statusIcon()->property("statusIcon").toString(), u"check"_s);
    openPlans();
    // The plan chooser reads as a drop-down: an arrow at its right end.
    auto *box = plans()->priceBox();
    ASSERT_TRUE(test::waitUntil([&] { return box->isVisible(); }));
    auto *arrow = box->findChild<IconView *>();
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->name(), u"arrow_drop_down"_s);
    // The arrow's right edge may be at most 12 pixels from the box's width: in a box 300 wide it
    // must reach x = 288 or more.
    EXPECT_GE(arrow->geometry().right(), box->width() - 12);
    EXPECT_FALSE(plans()->isNewSubscription());
    EXPECT_TRUE(plans()->promotionRow()->isHidden());
    EXPECT_EQ(plans()->actionButton()->text(), u"Update my subscription"_s);
    EXPECT_TRUE(plans()->planLine()->text().startsWith(u"Change to: "_s));
    EXPECT_LE(top<PlansPopup>()->sizeHint().height(), 320);
    plans()->choosePrice(2);
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    // The clock is not advanced in this test: a change of a running plan reports success with the
    // answer to its request and needs no checkout poll.
    ASSERT_TRUE(test::waitUntil([&] { return top<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(top<NoticeDialog>()->title(), u"Success"_s);
    QTest::mouseClick(top<NoticeDialog>()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->routes().isEmpty() && loadedFor(u"org-demo"_s); }));
    EXPECT_EQ(details()->planLabel()->text(), u"3000 credits / year"_s);
}

// A change goes out once, however often its button is pressed while the first is unanswered
// ("Processing...").
TEST_F(SubscriptionScreenTest, PressesWhileAChangeIsOutSendItOnce)
{
    openPage(demoAccount());
    openPlans();
    plans()->choosePrice(2);
    const QString path = u"users/{uid}/organizations/{orgId}/subscriptions/{subscriptionId}"_s;
    // Filtering on POST leaves out requests of other kinds to the same path, so the number stands
    // for changes sent.
    const auto changes = [&] { return service.journal().matching(path, "POST").size(); };
    // hold keeps the request unanswered until releaseHeld(), which gives the further presses a
    // change that is certainly still under way.
    service.injectFault({.path = path, .method = "POST", .hold = true});
    QPointer<PlansContent> content = plans();
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(content->actionButton(), Qt::LeftButton);
        // On the first pass this waits until the change has reached the service. On later passes
        // it is already true, so those presses fall while the request is held.
        ASSERT_TRUE(test::waitUntil([&] { return changes() >= 1; }));
        EXPECT_EQ(content->actionButton()->text(), u"Processing..."_s) << press;
    }
    // The returned 1 is the number of requests that were being held, so a second change sent by
    // the extra presses would show here already.
    EXPECT_EQ(service.releaseHeld(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return top<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(top<NoticeDialog>()->title(), u"Success"_s);
    test::processEventsFor(std::chrono::milliseconds(200)); // asserting that no second change follows
    EXPECT_EQ(changes(), 1);
}

// A refused change may be asked again.
TEST_F(SubscriptionScreenTest, ARefusedChangeCanBeSentAgain)
{
    openPage(demoAccount());
    openPlans();
    plans()->choosePrice(2);
    const QString path = u"users/{uid}/organizations/{orgId}/subscriptions/{subscriptionId}"_s;
    const auto changes = [&] { return service.journal().matching(path, "POST").size(); };
    service.injectFault({.path = path, .method = "POST", .status = 500});
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !presenter->shown.isEmpty(); }));
    // The button's label going from "Processing..." back to its usual text is the sign that a
    // press will be taken again.
    ASSERT_TRUE(test::waitUntil(
        [&] { return plans() && plans()->actionButton()->text() == u"Update my subscription"_s; }));
    QTest::mouseClick(plans()->actionButton(), Qt::LeftButton);
    // The fault is not removed before the second press, and that press succeeds: an injected fault
    // answers one matching request and is then used up.
    ASSERT_TRUE(test::waitUntil([&] { return top<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(changes(), 2);
}

TEST_F(SubscriptionScreenTest, QuantityStaysWithinOneToNinetyNine)
{
    // The limits are kept by switching off the button that would cross them: at 1 minus is
    // disabled, at 99 plus is. The widget is tested by itself, without a page.
    QuantityArea area(1, {});
    EXPECT_FALSE(area.minusButton()->isEnabled());
    EXPECT_TRUE(area.plusButton()->isEnabled());
    area.setQuantity(99);
    EXPECT_TRUE(area.minusButton()->isEnabled());
    EXPECT_FALSE(area.plusButton()->isEnabled());
}

// Tests of the usage tab. Charges are written straight into the service's store, and the page
// shows them only after it has asked for a frame that holds their dates, so they are added before
// openPage or followed by a change of the frame.
class UsageHistoryTest : public test::SubscriptionFixture {
protected:
    UsageContent *usageTab() const { return page->view()->usageContent(); }
    void addUsage(const QString &user, const QString &caseName, const QString &reportName, qint64 credits,
                  const QDateTime &date)
    {
        // Charges org-demo, so the entry shows up only on that organization's page. The report
        // type is fixed to "medical"; the CSV lines in the tests expect that word.
        billing().charge(billing().account(u"org-demo"_s),
                         {u"org-demo"_s, date, user, caseName, u"medical"_s, reportName, credits, {}});
    }
};

// The table and the exact bytes of the saved file: a comma, a quote and a line break are escaped, the
// lines are joined by line feeds without one at the end, and a name beyond Latin-1 makes the file UTF-8.
TEST_F(UsageHistoryTest, TableCopyAndSavedBytes)
{
    const QDateTime when(QDate(2026, 1, 10), QTime(10, 15, 7), Qt::UTC);
    addUsage(u"Ann \"AJ\" Lee"_s, u"Line\nBreak"_s, u"North, South"_s, 5, when);
    addUsage(u"Zoë"_s, u"Roe"_s, u"Summary"_s, 10, when.addSecs(60));
    openPage(demoAccount());
    ASSERT_TRUE(
        test::waitUntil([&] { return loadedFor(u"org-demo"_s) && usageTab()->model()->rowCount() == 2; }));
    page->view()->tabs()->setCurrentIndex(1);
    // The total is the sum over the rows in the frame, 5 + 10 = 15.
    EXPECT_EQ(usageTab()->totalLabel()->text(), u" - Total Credits Everyone Used: 15"_s);
    EXPECT_EQ(usageTab()->model()->index(0, 4).data().toString(), u"North, South"_s);
    EXPECT_FALSE(usageTab()->copyButton()->isHidden());

    // These are Latin-1 bytes, so "ë" is the single byte EB. Quotes inside a field are doubled,
    // and a field with a comma, a quote or a line break is put in quotes, so the break in the case
    // name stays inside one record.
    const QByteArray expected =
        "Date,User,Case Name,Report Type,Report Name,Credits\n"
        "2026-01-10 10:15:07,\"Ann \"\"AJ\"\" Lee\",\"Line\nBreak\",medical,\"North, South\",5\n"
        "2026-01-10 10:16:07,Zo\xEB,Roe,medical,Summary,10";
    QTest::mouseClick(usageTab()->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toLatin1(), expected);
    ASSERT_TRUE(ui->host->currentSnackBar());
    EXPECT_EQ(ui->host->currentSnackBar()->text(), u"Usage history copied to clipboard as CSV"_s);

    saveTo = dir.filePath(u"usage.csv"_s);
    QTest::mouseClick(usageTab()->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(saveTitles, QStringList{u"Save Usage History CSV"_s});
    // The time in the suggested name comes from the fixture's fake clock, which context() passes
    // to the page; with the real clock the name could not be predicted.
    EXPECT_TRUE(suggestedNames.value(0).startsWith(u"usage_history_2026-01-15_09-00-00.csv"_s));
    QFile saved(*saveTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), expected); // Latin-1: "ë" is one byte

    // A name beyond U+00FF: the whole file is UTF-8, without a byte-order mark.
    addUsage(u"张伟"_s, u"Case"_s, u"R"_s, 1, when.addSecs(120));
    // The end is picked before the start, and each pick leaves the start earlier than the end,
    // since a pick that breaks this order is ignored. The changed frame makes the page ask again,
    // and that brings in the third charge.
    usageTab()->pickedEndDate(QDate(2026, 1, 15));
    usageTab()->pickedStartDate(QDate(2025, 12, 1));
    ASSERT_TRUE(test::waitUntil([&] { return usageTab()->model()->rowCount() == 3; }));
    QTest::mouseClick(usageTab()->downloadButton(), Qt::LeftButton);
    QFile utf8(*saveTo);
    ASSERT_TRUE(utf8.open(QIODevice::ReadOnly));
    const QByteArray bytes = utf8.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // One name outside Latin-1 changes the encoding of the whole file, so "ë" in the older row is
    // now the two bytes C3 AB and no longer EB.
    EXPECT_TRUE(bytes.contains("Zo\xC3\xAB"));
    EXPECT_TRUE(bytes.contains("\xE5\xBC\xA0\xE4\xBC\x9F"));

    // A path that cannot be written is told, not announced as saved.
    saveTo = dir.path();
    // The path chosen now is an existing directory. Earlier snack bars are cleared first, so that
    // the text read below belongs to this click.
    ui->host->clearSnackBars();
    QTest::mouseClick(usageTab()->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(ui->host->currentSnackBar()->text(), u"Failed to download CSV file"_s);
    EXPECT_EQ(ui->host->currentSnackBar()->style(), SnackBarStyle::Error);
}

// A name typed without an extension is saved as a CSV file: through the real save dialog, and through a
// chooser that hands the name back as typed, as some native dialogs do.
TEST_F(UsageHistoryTest, ANameTypedWithoutAnExtensionIsSavedWithCsv)
{
    addUsage(u"Ann"_s, u"Case"_s, u"Summary"_s, 5, QDateTime(QDate(2026, 1, 10), QTime(10, 0), Qt::UTC));
    // Must be set before openPage, because context() decides there whether to replace the save
    // dialog with the fake.
    realSaveDialog = true;
    openPage(demoAccount());
    ASSERT_TRUE(
        test::waitUntil([&] { return loadedFor(u"org-demo"_s) && usageTab()->model()->rowCount() == 1; }));
    page->view()->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(test::waitUntil([&] { return usageTab()->downloadButton()->isVisible(); }));

    // The dialog runs its own loop: it is answered from a timer, as a person would type into it.
    const QString typed = dir.filePath(u"usage out"_s);
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The timer fires inside the dialog's own event loop and does nothing until the dialog is
        // the active modal widget and its name field is visible. "fileNameEdit" is the object name
        // of that field in Qt's own file dialog.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dialog ? dialog->findChild<QLineEdit *>(u"fileNameEdit"_s) : nullptr;
        if (!name || !name->isVisible())
            return;
        // Stopped before any typing, so that events handled while the dialog is being filled in
        // cannot start this answer a second time.
        answer.stop();
        answered = true;
        // The person goes to the folder first (typing a whole path selects each folder on the way in
        // the dialog's list, and the dialog then opens the first of them), then types the name.
        dialog->setDirectory(dir.path());
        // The field may already hold the suggested name; selecting it makes the typed text replace
        // it.
        name->selectAll();
        QTest::keyClicks(name, u"usage out"_s);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject(); // fails below rather than hanging
    });
    // The timer has to run before the click: the dialog blocks inside the click, so nothing after
    // that line runs until it has been closed.
    answer.start(10);
    QTest::mouseClick(usageTab()->downloadButton(), Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(QFileInfo::exists(typed + u".csv"_s));
    EXPECT_FALSE(QFileInfo::exists(typed));
    ASSERT_TRUE(ui->host->currentSnackBar());
    EXPECT_EQ(ui->host->currentSnackBar()->text(), u"Usage history saved to: "_s + typed + u".csv"_s);
}

TEST_F(UsageHistoryTest, ANameHandedBackWithoutAnExtensionIsSavedWithCsv)
{
    addUsage(u"Ann"_s, u"Case"_s, u"Summary"_s, 5, QDateTime(QDate(2026, 1, 10), QTime(10, 0), Qt::UTC));
    openPage(demoAccount());
    ASSERT_TRUE(
        test::waitUntil([&] { return loadedFor(u"org-demo"_s) && usageTab()->model()->rowCount() == 1; }));
    page->view()->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(test::waitUntil([&] { return usageTab()->downloadButton()->isVisible(); }));
    // "usage." gets the extension without a second dot, "usage.txt" keeps the one it has, and the
    // dot in the folder "dotted.name" does not count as an extension of the file.
    for (const auto &[chosen, saved] :
         std::vector<std::pair<QString, QString>>{{u"usage out"_s, u"usage out.csv"_s},
                                                  {u"usage."_s, u"usage.csv"_s},
                                                  {u"usage.txt"_s, u"usage.txt"_s},
                                                  {u"dotted.name/usage"_s, u"dotted.name/usage.csv"_s}}) {
        SCOPED_TRACE(chosen.toStdString());
        QDir(dir.path()).mkpath(u"dotted.name"_s);
        saveTo = dir.filePath(chosen);
        QTest::mouseClick(usageTab()->downloadButton(), Qt::LeftButton);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(saved)));
        // For "usage.txt" the chosen and the saved name are the same file, so only the other cases
        // can check that nothing was written under the name as typed.
        if (chosen != saved) {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(chosen)));
        }
    }
}

TEST_F(UsageHistoryTest, EmptyHistoryOffersNothingAndDatesOutsideTheFrameAreIgnored)
{
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    // The copy button may be hidden itself or through its parent; either way the user cannot reach
    // it.
    EXPECT_TRUE(usageTab()->copyButton()->isHidden() ||
                !usageTab()->copyButton()->parentWidget()->isVisibleTo(usageTab()));
    EXPECT_FALSE(usageTab()->emptyLabel()->isHidden());
    // The empty table still shows its whole header row.
    page->view()->tabs()->setCurrentIndex(1);
    auto *table = usageTab()->table();
    ASSERT_TRUE(
        test::waitUntil([&] { return table->isVisible() && table->horizontalHeader()->height() > 0; }));
    QCoreApplication::processEvents();
    const QHeaderView *header = table->horizontalHeader();
    EXPECT_GE(header->height(), std::max(header->minimumHeight(), header->sizeHint().height()));
    // The header's geometry is in the table's coordinates, and QRect::bottom() is the last row of
    // pixels. For a table 400 high with a frame of 1 the limit is 400 - 1 - 1 + 1 = 399.
    EXPECT_LE(header->geometry().bottom(), table->height() - 1 - table->frameWidth() + 1);
    saveTo = dir.filePath(u"never.csv"_s);
    // Called directly because the button is not on offer without data. The path is set, yet no
    // title is recorded: the empty history is noticed before the chooser is asked.
    usageTab()->downloadUsage();
    EXPECT_TRUE(saveTitles.isEmpty());
    EXPECT_EQ(ui->host->currentSnackBar()->text(), u"No data to download"_s);

    // From on the current To, and To before From, change nothing.
    const auto before = service.receivedRequests().size();
    const QDate end = usage()->endDate.date();
    usageTab()->pickedStartDate(end);
    usageTab()->pickedEndDate(usage()->startDate.date().addDays(-1));
    // A request caused by a pick would go out through the event loop, so the count is compared
    // only after everything pending has run.
    settle();
    EXPECT_EQ(service.receivedRequests().size(), before);
}

// The usage request for a frame of local midnights asks the service up to the midnight after its end.
TEST_F(UsageHistoryTest, FrameIsAskedInUtcUpToTheNextMidnight)
{
    openPage(demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return loadedFor(u"org-demo"_s); }));
    // Drops the requests made while the page opened, so that the wait and last() below see the one
    // this event causes.
    service.journal().clear();
    scope->usageBloc()->add(GetCreditUsageByTimeframeEvent{u"org-demo"_s,
                                                           QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
                                                           QDateTime(QDate(2024, 5, 31), QTime(0, 0))});
    ASSERT_TRUE(test::waitUntil(
        [&] { return !service.receivedRequests().isEmpty() && scope->usageBloc()->isIdle(); }));
    const auto &request = service.receivedRequests().last();
    // The end of 31 May 00:00 local is sent as 1 June 00:00 local, so the last day counts in full.
    // Both ends are converted to UTC by the same calls as here, so the check holds in any time
    // zone; in UTC it reads 2024-05-01T00:00:00.000Z to 2024-06-01T00:00:00.000Z.
    EXPECT_EQ(
        request.query,
        (u"start_date="_s + QDateTime(QDate(2024, 5, 1), QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs) +
         u"&end_date="_s + QDateTime(QDate(2024, 6, 1), QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs))
            .toLatin1());
}

} // namespace
} // namespace vesparo
