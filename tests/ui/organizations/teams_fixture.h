/*
 * Signs a seeded account in, puts the organizations or groups screen into a test window and gives
 * a test the means to look into it and click its cards. open() comes first: it starts the session
 * and creates `ui`, which the lookups and click helpers then work through. The lookups search the
 * live widget tree on each call, so nothing but the window itself is stored here. TearDown()
 * undoes this in reverse, window first and session after.
 */
#pragma once

#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/home/organizations/member_list_model.h"
#include "presentation/home/organizations/organizations_pages.h"
#include "presentation/home/organizations/team_actions_bar.h"
#include "presentation/home/organizations/team_card_delegate.h"
#include "presentation/home/organizations/team_page.h"
#include "presentation/home/organizations/teams_layout.h"
#include "presentation/home/organizations/teams_management.h"
#include "presentation/overlay/overlay_route.h"

#include "cases/case_store.h"
#include "store/service_store.h"
#include "teams/team_store.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QListView>

namespace vesparo::test {

// The organizations or groups screen of a signed-in user against the demo service, in a test window.
class TeamsFixture : public AppSessionFixture {
protected:
    void TearDown() override
    {
        // The screen was built on `*scope`, so the window goes, and the queued events run, before
        // the base class tears its session down.
        ui.reset();
        QCoreApplication::processEvents();
        AppSessionFixture::TearDown();
    }

    // Signs `account` in and shows the screen of `kind` in a window `width` wide, its list loaded.
    TeamsManagement *open(TeamKind kind, int width, const local::SeedAccount &account = local::demoAccount())
    {
        signInAs(account);
        startSignedIn();
        ui = std::make_unique<UiTestWindow>(QSize(width, 800));
        // Without margins the screen gets the full `width`, so the width a test asks for is the
        // width the layout sees.
        ui->pageLayout->setContentsMargins(0, 0, 0, 0);
        TeamsManagement *screen = nullptr;
        if (kind == TeamKind::organization)
            screen = new OrganizationsManagement(makeTeamScreenContext(*scope));
        else
            screen = new GroupsManagement(makeTeamScreenContext(*scope));
        ui->pageLayout->addWidget(screen);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. On a timeout the test is marked failed but still gets its screen.
        EXPECT_TRUE(waitUntil([&] { return idle(); }));
        return screen;
    }

    // This lookup and the two below pass null along: with no window yet, or no such screen in it,
    // each of them returns null.
    TeamsManagement *screen() const { return ui ? ui->page->findChild<TeamsManagement *>() : nullptr; }
    TeamsLayout *layout() const { return screen() ? screen()->layoutView() : nullptr; }
    TeamPage *page() const { return layout() ? layout()->page() : nullptr; }
    // Both conditions are needed: the bloc has no work left, and settings have arrived and are not
    // loading. Needs a started session, as `scope` is dereferenced unchecked.
    bool idle() const { return scope->userSettingsBloc()->isIdle() && settings() && !settings()->loading; }

    // Taps the card of the team named `name`.
    void tapCard(const QString &name)
    {
        // The first card with the name wins if several share it. Nothing scrolls here, so the card
        // has to be in view for the click to land on it.
        auto *list = layout()->cardList();
        const auto &teams = layout()->cardModel()->teams();
        for (int row = 0; row < teams.size(); ++row) {
            if (teams.at(row).name == name) {
                const QRect rect = list->visualRect(layout()->cardModel()->index(row));
                // visualRect() is in viewport coordinates, so the click goes to the viewport. It
                // lands 40 px left of the card's centre: x = 159 for a card spanning 0..399.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(40, 0));
                return;
            }
        }
        ADD_FAILURE() << "no card " << name.toStdString();
    }
    void editCard(const QString &name)
    {
        auto *list = layout()->cardList();
        const auto &teams = layout()->cardModel()->teams();
        for (int row = 0; row < teams.size(); ++row) {
            if (teams.at(row).name == name) {
                // The delegate works out the button's place from the card's rectangle, so the
                // click follows the card wherever the list lays it out.
                const QRect rect = list->visualRect(layout()->cardModel()->index(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  TeamCardDelegate::editButton(rect).center());
                return;
            }
        }
        ADD_FAILURE() << "no card " << name.toStdString();
    }

    // Null when nothing is open, when the top route has already finished but still exists, or when
    // its content is not a T.
    template <typename T> T *top() const
    {
        auto *route = ui->host->topRoute();
        return route && !route->isFinished() ? qobject_cast<T *>(route->content()) : nullptr;
    }

    // With VESPARO_SCREENSHOT_DIR set, writes the window to "<name>_<width>.png" there.
    void screenshot(const QString &name)
    {
        if (ui)
            saveScreenshot(ui->window.get(), name + u'_' + QString::number(ui->window->width()));
    }

    // A membership of `userId` in a team, straight in the service's data.
    void addMembership(local::TeamKind kind, const QString &teamId, const QString &userId,
                       const QString &email, const QString &role = QStringLiteral("member"),
                       const QString &status = QStringLiteral("active"))
    {
        service.store().teams().addMember({{}, kind, teamId, userId, email, role, status, {}});
    }

    // Empty until open() has run.
    std::unique_ptr<UiTestWindow> ui;
};

} // namespace vesparo::test
