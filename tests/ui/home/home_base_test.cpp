/*
 * Runs the home shell in a real window against the demo service: navigation by rail and drawer,
 * the entries a user's modules allow, the results of case events, support, log-out and the
 * referral pop-up. A test first changes the service's data or routes if it needs to, then calls
 * start(), clicks widgets or adds bloc events, and polls with test::waitUntil() because most
 * effects arrive later. The blocs are reached through the scope; the router, the overlay and the
 * shell through the window. Navigation can destroy and rebuild the shell, so home() looks it up
 * anew on each call.
 */
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/phone_validation_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/referral/referral_window.h"
#include "presentation/home/navigation_area/expand_collapse_button.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_area_desktop.h"
#include "presentation/home/navigation_area/navigation_area_mobile.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/navigation_area/support_dialog.h"
#include "presentation/home/navigation_area/user_avatar.h"
#include "presentation/home/navigation_area/user_settings_button.h"
#include "presentation/home/restrict/restrict_screen.h"
#include "presentation/notification/notification_button.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "support/session_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using case_list::CaseListLoadedState;

// Keeps the order of the buttons, so comparing the result with a list checks the order of the
// entries as well as their presence.
QStringList labelsOf(const QList<NavButton *> &buttons)
{
    QStringList labels;
    for (const auto *button : buttons)
        labels << button->label();
    return labels;
}

// What the rail shows, top to bottom, for a user with every module. "User Settings" is left out
// because only the drawer lists it as an entry.
const QStringList kAllModules{
    u"Cases"_s,        u"Documents"_s,        u"Research"_s,      u"Groups"_s, u"Organizations"_s,
    u"Subscription"_s, u"Referral Program"_s, u"Documentation"_s, u"Support"_s};

// The real window over the application-wide holders, signed in with a stored session against the
// demo service, on the home pages.
class HomeShellTest : public test::SessionFixture {
protected:
    // The base set-up runs first; the singletons and the URL opener are then in place before
    // start() builds the scope and the window.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
        // Records each URL instead of launching anything, and returns true to report success to
        // the caller.
        setExternalUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    // The window goes first, while the base fixture is still up. Both openers are then cleared:
    // the URL opener captures this fixture and a test's settings opener may capture its local
    // variables, so neither may outlive the test.
    void TearDown() override
    {
        close();
        setExternalUrlOpener({});
        NavigationDialogService::setSettingsDialogOpener({});
        SessionFixture::TearDown();
    }

    // The referral pop-up is put off unless a test asks for it: it would cover every other check.
    void putReferralOff()
    {
        // The next pop-up time is counted from the fixture's clock, so the clock is moved a year
        // past the real date while it is stored, which puts it well out of reach. The write is
        // awaited before the clock goes back, and the test itself then runs at the usual time.
        const QDateTime now = clock->now();
        clock->set(QDateTime::currentDateTime().addYears(1));
        test::await(preferences->setNextReferralPopupTime());
        clock->set(now);
    }

    // Brings up a signed-in window on the home pages and can be called again in one test to switch
    // accounts. Changes to the service's data that the start-up should see must be made before the
    // call. It returns void because the ASSERT macros require that.
    void start(const local::SeedAccount &account, int width = 1280, bool referralDue = false)
    {
        // Drops the window and scope of an earlier call, so that two sets of blocs never run side
        // by side.
        close();
        if (!referralDue)
            putReferralOff();
        // The session has to be stored before the scope and the window exist, since the window is
        // to start up already signed in.
        signIn(account.phone, account.smsCode);
        scope = std::make_shared<AppScope>();
        window = std::make_unique<MyApp>(scope);
        // Without animations the checks on drawers and dialogs need not wait out a transition.
        window->overlay()->setAnimated(false);
        window->resize(width, 800);
        window->show();
        // Being logged in is not enough: the user settings load separately and the router may not
        // exist yet. get_if gives null in any other state, so the poll simply goes on.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *in = std::get_if<AuthLoggedInState>(&scope->authBloc()->state());
            return in && in->isUserSettingsLoaded && window->router();
        }));
        // The sign-in screens move on once the sign-in completes; here the test does.
        window->router()->go(u"/home"_s);
        // The shell may appear only after go() has returned, and the helpers below dereference it.
        ASSERT_TRUE(test::waitUntil([&] { return home() != nullptr; }));
    }

    // The window is destroyed before this fixture lets go of the scope its widgets work on.
    // Harmless when nothing was started, as resetting empty pointers does nothing.
    void close()
    {
        window.reset();
        scope.reset();
    }

    // Null before start(), without a router view, and on pages outside the shell such as /auth.
    // Don't keep the pointer across a navigation that leaves /home.
    HomeBase *home() const
    {
        return window && window->routerView() ? qobject_cast<HomeBase *>(window->routerView()->homeShell())
                                              : nullptr;
    }
    // Dereferences home() unchecked, so it may be used only while a home page is shown.
    NavigationItems *railItems() const { return home()->rail()->items(); }
    QString location() const { return window->router()->location(); }

    // Sets the height to 800 as well. Waiting for the shell's own width, not the window's, makes
    // sure that the layout has caught up before the caller checks anything.
    void resizeTo(int width)
    {
        window->resize(width, 800);
        ASSERT_TRUE(test::waitUntil([&] { return home()->width() == width; }));
    }

    // Needs the narrow layout, where the menu button is visible. Gives null if no drawer opened or
    // it holds something else, so callers assert the result before using it.
    NavigationAreaMobile *openDrawer()
    {
        QTest::mouseClick(home()->menuButton(), Qt::LeftButton);
        auto *drawer = home()->drawer();
        return drawer ? qobject_cast<NavigationAreaMobile *>(drawer->content()) : nullptr;
    }

    // Null until the list has loaded. The pointer leads into the bloc's state, so fetch it again
    // after an event instead of keeping it.
    const CaseListLoadedState *cases() const
    {
        return std::get_if<CaseListLoadedState>(&scope->caseListBloc()->state());
    }

    // Returns a copy of the first row with exactly this name, which stays valid when the list
    // reloads. An unloaded list and a missing name both give nullopt, so tests can poll it from
    // the start.
    std::optional<CaseListElementEntity> caseNamed(const QString &name) const
    {
        if (const auto *loaded = cases()) {
            for (const auto &row : loaded->cases) {
                if (row.name == name)
                    return row;
            }
        }
        return std::nullopt;
    }

    // Looks at the topmost route only: null if nothing is open or if another kind of content lies
    // on top.
    template <typename T> T *topDialog() const
    {
        auto *route = window->overlay()->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    // Open anywhere in the overlay's stack: windows that open by themselves at start-up (the referral
    // pop-up after the first frame, pending invitations when they arrive) stack in either order.
    template <typename T> T *openDialog() const
    {
        for (auto *route : window->overlay()->routes())
            if (auto *content = route ? qobject_cast<T *>(route->content()) : nullptr)
                return content;
        return nullptr;
    }

    // Reads what has reached the service, each event joined to its path by a space, as in
    // "vs_user_case_created /home/cases".
    QStringList usageEvents()
    {
        QStringList events;
        for (const auto &event : service.store().data().usageEvents)
            events << event.event + u' ' + event.path;
        return events;
    }

    // The number of module requests so far. Take it before an action and wait for it to grow to
    // see that the action caused a reload.
    qsizetype moduleLoads() const { return received(u"users/{uid}/modules"_s).size(); }

    // Declared before the window, so that it is destroyed after it even without close(): members
    // go in reverse order.
    std::shared_ptr<AppScope> scope;
    std::unique_ptr<MyApp> window;
    // URLs passed to the opener, oldest first. Tests clear it between steps to compare only the
    // new ones.
    QList<QUrl> opened;
    const local::SeedAccount &demo = local::demoAccount();
    const local::SeedAccount &second = local::secondAccount();
};

TEST_F(HomeShellTest, RailFromEightHundredSeventyPixelsDrawerBelow)
{
    start(demo, 1280);
    ASSERT_EQ(location(), u"/home/cases"_s);
    // 870 and 869 lie on either side of the limit: 870 still shows the rail, 869 is the first
    // width with the menu button. The outer two widths show that the layout holds away from it.
    const struct {
        int width;
        bool narrow;
    } widths[] = {{1280, false}, {870, false}, {869, true}, {800, true}};
    for (const auto &[width, narrow] : widths) {
        SCOPED_TRACE(width);
        resizeTo(width);
        EXPECT_EQ(home()->isNarrow(), narrow);
        EXPECT_EQ(home()->rail()->isVisible(), !narrow);
        EXPECT_EQ(home()->menuButton()->isVisible(), narrow);
        EXPECT_TRUE(home()->notificationButton()->isVisible());
        if (!narrow) {
            EXPECT_EQ(home()->rail()->width(), NavigationAreaDesktop::kExpandedWidth);
        }
    }

    // The menu button opens the drawer; widening the window takes it away with the rail's return.
    auto *drawer = openDrawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->width(), NavigationAreaMobile::kWidth);
    EXPECT_EQ(home()->drawer()->kind(), OverlayKind::Drawer);
    // The drawer is on its way out from here on, so the pointer above must not be used again.
    resizeTo(1280);
    EXPECT_TRUE(test::waitUntil([&] { return home()->drawer() == nullptr; }));
    EXPECT_TRUE(home()->rail()->isVisible());
}

TEST_F(HomeShellTest, EntriesFollowTheUsersModules)
{
    start(demo);
    EXPECT_EQ(location(), u"/home/cases"_s);
    EXPECT_EQ(labelsOf(railItems()->entries()), kAllModules);
    EXPECT_TRUE(railItems()->entry(u"Cases"_s)->isSelected());
    EXPECT_FALSE(railItems()->entry(u"Documents"_s)->isSelected());
    EXPECT_EQ(railItems()->entry(u"User Settings"_s), nullptr) << "the rail has its own settings button";

    // The second user may use cases, documents and research only.
    start(second, 800);
    EXPECT_EQ(location(), u"/home/cases"_s);
    auto *drawer = openDrawer();
    ASSERT_TRUE(drawer);
    // "Groups", "Organizations", "Subscription" and "Referral Program" drop out with their
    // modules. "Documentation" and "Support" stay for everyone, and the drawer adds "User
    // Settings" at the end.
    EXPECT_EQ(labelsOf(drawer->items()->entries()),
              (QStringList{u"Cases"_s, u"Documents"_s, u"Research"_s, u"Documentation"_s, u"Support"_s,
                           u"User Settings"_s}));
    EXPECT_EQ(drawer->logOutButton()->label(), u"Log Out"_s);
    EXPECT_EQ(drawer->nameText(), second.name);
    EXPECT_EQ(drawer->avatarText(), second.name.left(1));

    // Choosing an entry acts and closes the drawer.
    QTest::mouseClick(drawer->items()->entry(u"Research"_s), Qt::LeftButton);
    // The route changes within the click, so it is checked at once, while the closing of the
    // drawer is waited for.
    EXPECT_EQ(location(), u"/home/research"_s);
    EXPECT_TRUE(test::waitUntil([&] { return home()->drawer() == nullptr; }));
}

TEST_F(HomeShellTest, WithNoModuleOnlyDocumentationAndSupportRemain)
{
    // Emptied before start(), so that the first load of the modules already finds none.
    service.store().user(demo.userId).modules = {};
    start(demo);
    // With no module allowed, /home leads to the restricted page instead of the case list.
    EXPECT_EQ(location(), u"/home/restrict"_s);
    EXPECT_EQ(labelsOf(railItems()->entries()), (QStringList{u"Documentation"_s, u"Support"_s}));
    EXPECT_TRUE(home()->rail()->userSettingsButton()->isVisible());
    EXPECT_TRUE(home()->rail()->expandCollapseButton()->isVisible());

    // "Contact Support" of the restricted page opens the support dialog.
    auto *restrict = window->findChild<RestrictScreen *>();
    ASSERT_TRUE(restrict);
    QTest::mouseClick(restrict->contactSupportButton(), Qt::LeftButton);
    EXPECT_TRUE(topDialog<SupportDialog>());

    // The support dialog would otherwise still lie over the menu button that openDrawer() clicks.
    window->overlay()->closeAll();
    resizeTo(800);
    auto *drawer = openDrawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(labelsOf(drawer->items()->entries()),
              (QStringList{u"Documentation"_s, u"Support"_s, u"User Settings"_s}));
}

TEST_F(HomeShellTest, TheDrawerShowsEveryEntryWithoutScrollingAtSevenHundredHigh)
{
    start(demo, 800);
    // Not resizeTo(), which would set the height to 800 again.
    window->resize(800, 700);
    ASSERT_TRUE(test::waitUntil([&] { return caseNamed(u"John Carter"_s).has_value(); }));
    // An open case adds its name below "Cases", so this is the drawer at its fullest.
    window->router()->go(u"/home/cases/"_s + caseNamed(u"John Carter"_s)->id + u"/documents"_s);
    auto *drawer = openDrawer();
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(test::waitUntil([&] { return drawer->items()->selectedCaseName() == u"John Carter"_s; }));
    ASSERT_TRUE(test::waitUntil([&] { return drawer->height() == 700; }));
    // Lets pending layout work finish before the scroll range and positions are read.
    QCoreApplication::processEvents();
    auto *settings = drawer->items()->entry(u"User Settings"_s);
    ASSERT_TRUE(settings);
    // A maximum of 0 means that there is nothing to scroll. The last entry is then also mapped
    // into the viewport, to show that all of its area is visible and not just its top edge.
    EXPECT_EQ(drawer->items()->verticalScrollBar()->maximum(), 0);
    const QRect shown = QRect(settings->mapTo(drawer->items()->viewport(), QPoint()), settings->size());
    EXPECT_TRUE(drawer->items()->viewport()->rect().contains(shown));
}

TEST_F(HomeShellTest, CasesGoesBackToTheListUnlessItIsAlreadyThere)
{
    start(demo);
    // Created after start(), so the navigation to /home made there is not counted.
    QSignalSpy moves(window->router(), &AppRouter::navigated);
    QTest::mouseClick(railItems()->entry(u"Cases"_s), Qt::LeftButton);
    EXPECT_EQ(moves.size(), 0) << "tapping Cases on the list does nothing";

    ASSERT_TRUE(test::waitUntil([&] { return caseNamed(u"John Carter"_s).has_value(); }));
    const QString caseId = caseNamed(u"John Carter"_s)->id;
    window->router()->go(u"/home/cases/"_s + caseId + u"/documents"_s);
    EXPECT_TRUE(railItems()->entry(u"Cases"_s)->isSelected());
    // The open case shows right below "Cases".
    EXPECT_TRUE(test::waitUntil([&] { return railItems()->selectedCaseName() == u"John Carter"_s; }));

    // The same click as above now navigates, because the location is the case's documents page and
    // not the list itself.
    QTest::mouseClick(railItems()->entry(u"Cases"_s), Qt::LeftButton);
    EXPECT_EQ(location(), u"/home/cases"_s);

    QTest::mouseClick(railItems()->entry(u"Documents"_s), Qt::LeftButton);
    EXPECT_EQ(location(), u"/home/documents"_s);
    EXPECT_TRUE(railItems()->entry(u"Documents"_s)->isSelected());
    EXPECT_FALSE(railItems()->entry(u"Cases"_s)->isSelected());
    // Leaving the case pages also removes the case name from below "Cases".
    EXPECT_TRUE(railItems()->selectedCaseName().isEmpty());
}

TEST_F(HomeShellTest, CollapseFoldsTheRailToIconsAndExpandUnfoldsIt)
{
    start(demo);
    ASSERT_TRUE(test::waitUntil([&] { return caseNamed(u"Maria Lopez"_s).has_value(); }));
    // A case is opened first so that the collapsed rail has a case name to hide.
    window->router()->go(u"/home/cases/"_s + caseNamed(u"Maria Lopez"_s)->id + u"/documents"_s);
    ASSERT_TRUE(test::waitUntil([&] { return !railItems()->selectedCaseName().isEmpty(); }));
    auto *rail = home()->rail();
    auto *toggle = rail->expandCollapseButton();
    EXPECT_EQ(toggle->arrowName(), u"arrow_back_ios_new"_s);
    EXPECT_EQ(rail->userSettingsButton()->shownName(), demo.name);

    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return rail->width() == NavigationAreaDesktop::kCollapsedWidth; }));
    // The folded state is kept in the UI bloc's flags as well as in the widget, and both have to
    // agree.
    EXPECT_FALSE(scope->uiBloc()->flags().showNavArea);
    EXPECT_EQ(toggle->arrowName(), u"arrow_forward_ios"_s);
    for (auto *entry : railItems()->entries())
        EXPECT_FALSE(entry->isExpanded()) << entry->label().toStdString();
    EXPECT_TRUE(railItems()->selectedCaseName().isEmpty());
    // Folded, the settings button gives up the name and keeps only the avatar's initial.
    EXPECT_TRUE(rail->userSettingsButton()->shownName().isEmpty());
    EXPECT_EQ(rail->userSettingsButton()->initial(), demo.name.left(1));

    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return rail->width() == NavigationAreaDesktop::kExpandedWidth; }));
    EXPECT_TRUE(railItems()->entry(u"Cases"_s)->isExpanded());
}

TEST_F(HomeShellTest, CaseListResultsBecomeSnackBarsNavigationAndUsageEvents)
{
    start(demo);
    ASSERT_TRUE(test::waitUntil([&] { return caseNamed(u"Emma Stone"_s).has_value(); }));
    auto *overlay = window->overlay();
    // Gives an empty string when no snack bar is up, so it can be polled without a null check.
    const auto snack = [&] {
        return overlay->currentSnackBar() ? overlay->currentSnackBar()->text() : QString();
    };

    // Creating a case opens its documents page.
    scope->caseListBloc()->add(case_list::CreateCaseEvent{u"Ada"_s, u"Byron"_s, QString()});
    ASSERT_TRUE(test::waitUntil([&] { return location().endsWith(u"/documents"_s); }));
    EXPECT_EQ(snack(), u"A new Case has been added"_s);
    // The new page has its case selected once the holder's own reload is done.
    ASSERT_TRUE(test::waitUntil([&] { return railItems()->selectedCaseName() == u"Ada Byron"_s; }));
    // Safe to dereference only because the wait above has seen the new case selected.
    const QString created = caseNamed(u"Ada Byron"_s)->id;
    EXPECT_EQ(location(), u"/home/cases/"_s + created + u"/documents"_s);
    EXPECT_EQ(cases()->selectedCaseId, created);
    // The event carries the page on which the case was created, although the location is the
    // documents page by now.
    ASSERT_TRUE(
        test::waitUntil([&] { return usageEvents().contains(u"vs_user_case_created /home/cases"_s); }));
    // Removes the old message, so that the next check can't be met by it.
    overlay->clearSnackBars();

    // Deleting one says so and reloads the modules.
    window->router()->go(u"/home/cases"_s);
    // Counted before the event is added; counted afterwards, a quick reload could be missed and
    // the wait would never end well.
    qsizetype loads = moduleLoads();
    scope->caseListBloc()->add(case_list::DeleteCaseEvent{created});
    ASSERT_TRUE(test::waitUntil([&] { return snack() == u"The selected Case has been deleted"_s; }));
    ASSERT_TRUE(test::waitUntil([&] { return moduleLoads() > loads; }));
    ASSERT_TRUE(
        test::waitUntil([&] { return usageEvents().contains(u"vs_user_case_deleted /home/cases"_s); }));
    EXPECT_TRUE(test::waitUntil([&] { return !caseNamed(u"Ada Byron"_s); }));
    overlay->clearSnackBars();

    // Leaving a shared case reloads the modules without a word.
    loads = moduleLoads();
    // A copy, since the row is to leave the list; the event needs both the case's id and the id of
    // the user's permission on it.
    const auto shared = *caseNamed(u"Emma Stone"_s);
    scope->caseListBloc()->add(case_list::DisconnectCaseEvent{shared.id, shared.permission.id});
    ASSERT_TRUE(test::waitUntil([&] { return moduleLoads() > loads; }));
    ASSERT_TRUE(
        test::waitUntil([&] { return usageEvents().contains(u"vs_user_case_disconnected /home/cases"_s); }));
    // Checked only after the reload and the usage event have been seen, when a message would have
    // had its chance to show.
    EXPECT_EQ(overlay->currentSnackBar(), nullptr);
    EXPECT_EQ(location(), u"/home/cases"_s);
}

TEST_F(HomeShellTest, ACreatedCaseWithoutAnIdOpensNoPage)
{
    // Answers with status "success" but with a case that has only a name, so the missing id is the
    // one thing wrong with it.
    service.route("POST", u"users/{uid}/case"_s, [](const local::HttpRequest &, const local::PathParams &) {
        const QJsonObject answer{{u"case"_s, QJsonObject{{u"name"_s, u"Ada Byron"_s}}},
                                 {u"status"_s, u"success"_s}};
        return local::HttpResponse::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
    // Folder requests would succeed here, so none being received below means that none was sent,
    // not that one failed.
    service.route(
        "POST", u"users/{uid}/folders"_s, [](const local::HttpRequest &, const local::PathParams &) {
            return local::HttpResponse::json(200, R"({"files":[],"folders":[],"status":"success"})");
        });
    start(demo);
    QSignalSpy moves(window->router(), &AppRouter::navigated);
    scope->caseListBloc()->add(case_list::CreateCaseEvent{u"Ada"_s, u"Byron"_s, QString()});
    auto *overlay = window->overlay();
    // A case without an id is no case: the create fails, and nothing is announced or opened.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *cases = std::get_if<CaseListLoadedState>(&scope->caseListBloc()->state());
        return cases && cases->error && !cases->loading;
    }));
    settle(); // asserts that nothing is announced or opened
    // Other messages are allowed here; only the one announcing success must not appear.
    EXPECT_FALSE(overlay->currentSnackBar() &&
                 overlay->currentSnackBar()->text() == u"A new Case has been added"_s);
    EXPECT_TRUE(received(u"users/{uid}/folders"_s).isEmpty());
    EXPECT_EQ(location(), u"/home/cases"_s);
    EXPECT_EQ(moves.size(), 0);
}

TEST_F(HomeShellTest, AvatarInitialIsTheFirstWholeCharacter)
{
    // The initial is a whole character as the reader sees it, not one UTF-16 unit: the plain
    // smiley takes two units, the thumb with its skin tone and the flag four each, so left(1)
    // would cut them apart. An empty name gives the fallback passed in, here "-".
    const struct {
        QString name;
        QString initial;
    } rows[] = {
        {u"John Carter"_s, u"J"_s},
        {QString(), u"-"_s},
        {u"😀 Smile"_s, u"😀"_s},                // a surrogate pair
        {u"𝒜da"_s, u"𝒜"_s},                    // a letter outside the basic plane
        {u"👍🏽 Thumbs"_s, u"👍🏽"_s}, // an emoji with its skin tone
        {u"e\u0301mile"_s, u"e\u0301"_s},      // a letter with its combining accent
        {u"🇺🇸 Flag"_s, u"🇺🇸"_s},               // a flag of two regional indicators
    };
    for (const auto &[name, initial] : rows)
        EXPECT_EQ(avatarInitial(name, u"-"_s), initial) << name.toStdString();

    // The rail and the drawer show it from the user's settings.
    service.store().user(demo.userId).name = u"😀 Smile"_s;
    start(demo, 800);
    auto *drawer = openDrawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->avatarText(), u"😀"_s);
    EXPECT_EQ(drawer->nameText(), u"😀 Smile"_s);
    resizeTo(1280);
    EXPECT_EQ(home()->rail()->userSettingsButton()->initial(), u"😀"_s);
}

TEST_F(HomeShellTest, SupportDocumentationAndLogOut)
{
    start(demo);
    QTest::mouseClick(railItems()->entry(u"Documentation"_s), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AppConfig::instance().documentationUrl())});
    opened.clear();

    QTest::mouseClick(railItems()->entry(u"Support"_s), Qt::LeftButton);
    auto *support = topDialog<SupportDialog>();
    ASSERT_TRUE(support);
    QStringList texts;
    QStringList hrefs;
    // The lines are rich text: removing the tags leaves the words shown, and the second pattern
    // captures the target of a line's first link.
    static const QRegularExpression tags(u"<[^>]*>"_s);
    static const QRegularExpression href(u"href=\"([^\"]*)\""_s);
    for (auto *line : support->lines()) {
        texts << QString(line->text()).remove(tags);
        hrefs << href.match(line->text()).captured(1);
    }
    const QString email = AppConfig::instance().supportEmail();
    EXPECT_EQ(texts, (QStringList{u"To get live support, you can click here"_s,
                                  u"You can also email us at "_s + email,
                                  u"For community support, please join our discord community"_s}));
    // Emits the signal itself, which avoids having to find the link's position inside the label.
    for (qsizetype i = 0; i < hrefs.size(); ++i)
        Q_EMIT support->lines()[i]->linkActivated(hrefs[i]);
    // Three links are activated but two URLs arrive: the live support line opens none.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(u"mailto:"_s + email),
                                   QUrl(AppConfig::instance().communityInvitationUrl())}));

    // A tap outside closes it.
    QTest::mouseClick(window->overlay()->topRoute(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(test::waitUntil([&] { return window->overlay()->topRoute() == nullptr; }));

    // "User Settings" opens what is installed for it.
    int settingsOpened = 0;
    // The lambda captures a local counter by reference, so TearDown() has to clear it.
    NavigationDialogService::setSettingsDialogOpener([&](QWidget *, AppScope &) { ++settingsOpened; });
    QTest::mouseClick(home()->rail()->userSettingsButton(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);

    resizeTo(800);
    auto *drawer = openDrawer();
    ASSERT_TRUE(drawer);
    QTest::mouseClick(drawer->logOutButton(), Qt::LeftButton);
    // Logging out leaves the home pages, so the shell goes, and the open drawer must go with it.
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    EXPECT_EQ(home(), nullptr);
    EXPECT_TRUE(window->overlay()->routes().isEmpty());
}

TEST_F(HomeShellTest, ReferralPopUpOpensOncePerRunWhenDue)
{
    // The last argument leaves out putReferralOff(), so the pop-up is due at start-up.
    start(demo, 1280, true);
    ASSERT_TRUE(test::waitUntil([&] { return openDialog<ReferralWindow>() != nullptr; }));
    EXPECT_EQ(openDialog<ReferralWindow>()->title()->text(), u"Referral Program"_s);
    // This flag lives in the scope, not in the shell, which is why a rebuilt shell further down
    // still knows that the pop-up was shown.
    ASSERT_TRUE(test::waitUntil([&] { return !scope->uiBloc()->flags().shouldPopupReferral; }));
    const auto next = preferences->getNextReferralPopupTime();
    ASSERT_TRUE(next);
    // 30 × 24 × 60 × 60 = 2,592,000 seconds, so the next pop-up is due 30 days after this one. It
    // is measured on the fixture's clock, not the real one.
    EXPECT_EQ(clock->now().secsTo(*next), 30LL * 24 * 60 * 60);
    window->overlay()->closeAll();

    // Leaving /home and coming back builds a new shell; the pop-up has been shown.
    window->router()->go(u"/create-report"_s);
    ASSERT_TRUE(test::waitUntil([&] { return home() == nullptr; }));
    window->router()->go(u"/home"_s);
    ASSERT_TRUE(test::waitUntil([&] { return home() != nullptr; }));
    // The demo user's pending invitations open their window; the referral pop-up does not come again.
    ASSERT_TRUE(test::waitUntil([&] { return home()->invitationWindow() != nullptr; }));
    settle(); // asserts that nothing more opens
    // Goes through the whole stack, as a referral window could lie hidden beneath the invitations.
    for (auto *route : window->overlay()->routes())
        EXPECT_FALSE(qobject_cast<ReferralWindow *>(route->content()));
}

// The home page at both widths, for a look by eye:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_tests --gtest_filter='HomeShellTest.Screenshots'
TEST_F(HomeShellTest, Screenshots)
{
    // Skipped before start(), so an ordinary run builds no window here.
    if (test::screenshotDir().isEmpty())
        GTEST_SKIP() << "VESPARO_SCREENSHOT_DIR is not set";
    start(demo);
    ASSERT_TRUE(test::waitUntil([&] { return caseNamed(u"John Carter"_s).has_value(); }));
    window->router()->go(u"/home/cases/"_s + caseNamed(u"John Carter"_s)->id + u"/documents"_s);
    ASSERT_TRUE(test::waitUntil([&] { return !railItems()->selectedCaseName().isEmpty(); }));
    const auto shoot = [&](const QString &name) { test::saveScreenshot(window.get(), name); };
    shoot(u"home-1280"_s);
    QTest::mouseClick(home()->rail()->expandCollapseButton(), Qt::LeftButton);
    shoot(u"home-1280-collapsed"_s);
    QTest::mouseClick(home()->rail()->expandCollapseButton(), Qt::LeftButton);
    QTest::mouseClick(railItems()->entry(u"Support"_s), Qt::LeftButton);
    shoot(u"home-1280-support"_s);
    // Closes the support dialog so that it does not cover the narrow pictures.
    window->overlay()->closeAll();
    resizeTo(800);
    shoot(u"home-800"_s);
    openDrawer();
    shoot(u"home-800-drawer"_s);
}

} // namespace
} // namespace vesparo
