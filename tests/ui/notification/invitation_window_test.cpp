// The invitation window over the home shell, for the demo user with three pending invitations and for
// the second user with none. With VESPARO_SCREENSHOT_DIR set it writes PNGs at both widths.
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "domain/entities/invitation/invitation_entity.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/home_base.h"
#include "presentation/notification/invitation_item.h"
#include "presentation/notification/invitation_window.h"
#include "presentation/notification/notification_button.h"
#include "presentation/overlay/overlay_route.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"
#include "utils/my_light_theme.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class InvitationWindowTest : public test::AppSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        ui.reset();
        AppSessionFixture::TearDown();
    }

    // The home shell of `account`, signed in, in a window of the test's width.
    void openHome(const local::SeedAccount &account)
    {
        signInAs(account);
        startSignedIn();
        ASSERT_TRUE(router->go(u"/home/cases"_s));
        ui = std::make_unique<test::UiTestWindow>(QSize(GetParam(), 800));
        home = new HomeBase(*scope, *router);
        ui->pageLayout->setContentsMargins(0, 0, 0, 0);
        ui->pageLayout->addWidget(home);
    }

    InvitationWindow *window() const
    {
        auto *route = home->invitationWindow();
        return route ? qobject_cast<InvitationWindow *>(route->content()) : nullptr;
    }
    int openWindows() const
    {
        int open = 0;
        for (auto *route : ui->host->routes())
            open += qobject_cast<InvitationWindow *>(route->content()) && !route->isFinished();
        return open;
    }
    bool settledAt(qsizetype count) const
    {
        auto *w = window();
        return w && !w->isShowingSpinner() && w->title()->text() == u"Invitations (%1)"_s.arg(count);
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto &row : window()->model()->rows())
            out << row.name;
        return out;
    }
    void press(const QRect &button)
    {
        QTest::mouseClick(window()->list()->viewport(), Qt::LeftButton, {}, button.center());
    }
    template <typename T> T *top() const
    {
        auto *route = ui->host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    void screenshot(const QString &name)
    {
        test::saveScreenshot(ui->window.get(), u"invitations_%1_%2"_s.arg(name).arg(GetParam()));
    }

    std::unique_ptr<test::UiTestWindow> ui;
    HomeBase *home = nullptr;
};

TEST_P(InvitationWindowTest, PendingInvitationsOpenOneWindowThatFollowsTheAnswers)
{
    openHome(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(3); }));
    EXPECT_EQ(home->notificationButton()->badgeText(), u"3"_s);
    EXPECT_EQ(names(), (QStringList{u"Expert Witnesses"_s, u"Linh Nguyen"_s, u"Harbor Medical Review"_s}));
    screenshot(u"three"_s);

    // The bell asks again: the open window follows, no second one opens.
    scope->notificationBloc()->add(LoadInvitationNotificationsEvent{.force = true});
    scope->notificationBloc()->add(LoadInvitationNotificationsEvent{.force = true});
    ASSERT_TRUE(test::waitUntil([&] { return received(u"users/{uid}/invitations"_s).size() == 3; }));
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(3); }));
    EXPECT_EQ(openWindows(), 1);

    // "Decline" then "No" sends nothing.
    press(window()->declineButtonRect(0));
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    screenshot(u"decline"_s);
    QTest::mouseClick(top<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() == nullptr; }));
    EXPECT_TRUE(received(u"users/{uid}/invitations/{id}/respond"_s).isEmpty());
    EXPECT_EQ(names().size(), 3);

    // A failed answer: the "Error" dialog, and the list as it was.
    service.injectFault({.path = u"users/{uid}/invitations/{id}/respond"_s,
                         .status = 500,
                         .reason = "Internal Server Error"});
    press(window()->acceptButtonRect(0));
    ASSERT_TRUE(test::waitUntil([&] { return presenter->shown.contains(u"500 Internal Server Error"_s); }));
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(3); }));

    // Accepting every one: snack bars, the case list and the modules reload, and the emptied window stays.
    for (qsizetype left = 3; left > 0; --left) {
        press(window()->acceptButtonRect(0));
        ASSERT_TRUE(test::waitUntil([&] { return settledAt(left - 1); })) << left;
        ASSERT_TRUE(ui->host->currentSnackBar());
        EXPECT_EQ(ui->host->currentSnackBar()->text(), u"Accepted the invitation"_s);
        ui->clock->advance(std::chrono::seconds(3));
    }
    EXPECT_TRUE(window()->emptyText()->isVisible());
    EXPECT_EQ(window()->emptyText()->text(), u"You don't have any invitations"_s);
    EXPECT_EQ(openWindows(), 1);
    EXPECT_EQ(home->notificationButton()->badgeText(), u"0"_s);
    EXPECT_GE(received(u"users/{uid}/modules"_s).size(), 3);
    EXPECT_TRUE(test::waitUntil([&] {
        const auto *cases = std::get_if<case_list::CaseListLoadedState>(&scope->caseListBloc()->state());
        if (!cases)
            return false;
        for (const auto &row : cases->cases)
            if (row.name == u"Linh Nguyen")
                return true;
        return false;
    }));
    screenshot(u"none"_s);
}

TEST_P(InvitationWindowTest, TabReachesEachRowsButtonsAndSpaceOrReturnPressesThem)
{
    openHome(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(3); }));
    QWindow *keys = ui->window->windowHandle();
    // Nothing of the window has the keyboard yet.
    ui->host->topRoute()->setFocus(Qt::OtherFocusReason);
    const auto ringAround = [&](const QRect &button) {
        QCoreApplication::processEvents();
        const QImage shot = window()->list()->viewport()->grab().toImage();
        const QPoint left(button.left() - 3, button.center().y());
        return QColor(shot.pixel(left)) == kMyLightTheme.color(kMyLightTheme.primary);
    };
    const auto buttonAt = [&](int stop) {
        return stop % 2 ? window()->acceptButtonRect(stop / 2) : window()->declineButtonRect(stop / 2);
    };
    // Decline, then Accept, row by row, and round again.
    for (int stop = 0; stop < 7; ++stop) {
        QTest::keyClick(keys, Qt::Key_Tab);
        EXPECT_TRUE(window()->list()->hasFocus()) << stop;
        EXPECT_TRUE(ringAround(buttonAt(stop % 6))) << "the ring shows at stop " << stop;
        for (int other = 0; other < 6; ++other) {
            if (other != stop % 6) {
                EXPECT_FALSE(ringAround(buttonAt(other))) << stop << " " << other;
            }
        }
    }
    // Shift+Tab goes back, round the other end too.
    QTest::keyClick(keys, Qt::Key_Backtab);
    EXPECT_TRUE(ringAround(buttonAt(5)));
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_TRUE(ringAround(buttonAt(0)));

    // Return on "Decline" asks first; the question's "No" (Return on its first button) sends nothing and
    // the keyboard comes back to the same place.
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() != nullptr; }));
    ASSERT_TRUE(top<WarningDialog>()->noButton()->hasFocus());
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return top<WarningDialog>() == nullptr; }));
    EXPECT_TRUE(received(u"users/{uid}/invitations/{id}/respond"_s).isEmpty());
    EXPECT_TRUE(window()->list()->hasFocus());

    // Space on the second row's "Accept" answers that invitation.
    QTest::keyClick(keys, Qt::Key_Tab);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_TRUE(ringAround(buttonAt(3)));
    QTest::keyClick(keys, Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(2); }));
    ASSERT_TRUE(ui->host->currentSnackBar());
    EXPECT_EQ(ui->host->currentSnackBar()->text(), u"Accepted the invitation"_s);
    EXPECT_EQ(names(), (QStringList{u"Expert Witnesses"_s, u"Harbor Medical Review"_s}));
    EXPECT_EQ(openWindows(), 1);
    // The keyboard is on the list again, where it was.
    EXPECT_TRUE(test::waitUntil([&] { return window()->list()->hasFocus(); }));
    EXPECT_TRUE(ringAround(buttonAt(3)));
    screenshot(u"keyboard"_s);
}

// The rows laid out again after an answer take the width of that moment; a narrower main window then must
// narrow them too, or their buttons are cut off at the list's right edge.
TEST_P(InvitationWindowTest, RowsFollowANarrowerWindowAfterAnAnswer)
{
    openHome(local::demoAccount());
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(3); }));
    press(window()->acceptButtonRect(0));
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(2); }));
    const int wide = window()->list()->viewport()->width();

    ui->window->resize(470, 800);
    ASSERT_TRUE(test::waitUntil([&] { return window()->list()->viewport()->width() < wide; }));
    const auto rowsFit = [&] {
        const QRect view = window()->list()->viewport()->rect();
        for (int row = 0; row < window()->model()->rowCount(); ++row) {
            const QRect rect = window()->list()->visualRect(window()->model()->index(row));
            if (rect.isEmpty() || rect.left() < 0 || rect.right() > view.right() ||
                !view.contains(window()->acceptButtonRect(row)) ||
                !view.contains(window()->declineButtonRect(row)))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(test::waitUntil(rowsFit))
        << "rows " << window()->list()->visualRect(window()->model()->index(0)).width() << " px wide in a "
        << window()->list()->viewport()->width() << " px list";
    // Drawn where they are placed: the second row's "Accept" shows its fill.
    QCoreApplication::processEvents();
    const QImage shot = window()->list()->viewport()->grab().toImage();
    const QPoint fill = window()->acceptButtonRect(1).center() + QPoint(0, 10);
    EXPECT_TRUE(shot.rect().contains(fill) &&
                QColor(shot.pixel(fill)) == kMyLightTheme.color(kMyLightTheme.primary));
    screenshot(u"narrowed"_s);

    // And wide again: the rows take the whole width back.
    ui->window->resize(GetParam(), 800);
    EXPECT_TRUE(test::waitUntil([&] {
        return window()->list()->viewport()->width() == wide &&
               window()->list()->visualRect(window()->model()->index(1)).width() == wide;
    }));
}

TEST_P(InvitationWindowTest, TheBellOpensTheWindowAlsoWithNothingPending)
{
    openHome(local::secondAccount());
    ASSERT_TRUE(test::waitUntil([&] { return received(u"users/{uid}/invitations"_s).size() == 1; }));
    settle(); // asserting that no window opens by itself takes a wait
    EXPECT_EQ(openWindows(), 0);
    Q_EMIT home->notificationButton()->invitationsRequested();
    ASSERT_TRUE(test::waitUntil([&] { return settledAt(0); }));
    EXPECT_TRUE(window()->emptyText()->isVisible());
    screenshot(u"empty"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, InvitationWindowTest, ::testing::Values(1280, 800),
                         [](const auto &width) { return std::to_string(width.param) + "px"; });

TEST(InvitationRows, SoonestExpiryFirstAndAnUndatedOneBeforeAll)
{
    const auto at = [](int month) { return QDateTime(QDate(2026, month, 10), QTime(9, 0)); };
    const QList<InvitationEntity> organizations{{u"i-org"_s, u"org-1"_s, u"Lee LLP"_s, at(3)}};
    const QList<InvitationEntity> groups{
        {u"i-group"_s, u"group-1"_s, u"Paralegals"_s, QDateTime::fromMSecsSinceEpoch(0)}};
    const QList<InvitationEntity> cases{{u"i-case"_s, u"case-1"_s, u"Ana Ruiz"_s, at(1)}};
    const auto rows = InvitationItem::rowsOf(organizations, groups, cases);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, u"Paralegals"_s);
    EXPECT_EQ(rows[0].type, InvitationType::groupInvitation);
    EXPECT_EQ(rows[1].type, InvitationType::caseInvitation);
    EXPECT_EQ(rows[2].type, InvitationType::organizationInvitation);
    EXPECT_EQ(InvitationItem::iconName(InvitationType::unknown), u"help"_s);
}

} // namespace
} // namespace vesparo
