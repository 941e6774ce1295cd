/*
 * Drives a RouterView with a real AppRouter over the application's own route table and checks
 * which shells and pages are kept, rebuilt or destroyed as the location changes. A stub guard
 * context stands for a signed-in user, RouteWidgets supplies the hooks that record or build pages,
 * and go() moves the location; the view is then compared by widget identity. The last test uses
 * the router alone, for a refused location and for the encoding of a named route's arguments.
 */
#include "route/router_view.h"

#include "presentation/app/app_pages.h"
#include "presentation/app/page_registry.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct SignedInContext final : RouteGuardContext {
    bool isSignedIn() const override { return true; }
    std::optional<UserModulesEntity> modules() const override
    {
        return UserModulesEntity{true, true, true, true, true, true, true};
    }
    bool isUserSettingsUpdated() const override { return true; }
    bool isBindVisitorInfoUpdated() const override { return false; }
    void cacheUtmParameters(const QList<std::pair<QString, QString>> &) override {}
    void log(const QString &) override {}
};

TEST(RouterView, ShellsStayWhileTheLocationMovesInsideThemAndCasePagesSurviveACaseSwitch)
{
    SignedInContext context;
    AppRouter router(appPages().routes(), context);
    QStringList shown;
    RouteWidgets widgets;
    widgets.beforeShow = [&](const RouteMatch &m) { shown << m.location.path; };
    RouterView view(router, widgets);

    ASSERT_TRUE(router.go(u"/home/cases/a"_s));
    EXPECT_EQ(router.location(), u"/home/cases/a/documents"_s);
    // QPointer turns null when its widget is destroyed, so these can still be compared after later
    // moves, and the disposal of the case shell can be observed.
    QPointer<RouteShell> home = view.homeShell();
    QPointer<RouteShell> caseShell = view.caseShell();
    QPointer<QWidget> documents = view.page();
    ASSERT_TRUE(home && caseShell && documents);
    EXPECT_EQ(documents->objectName(), u"placeholder:/home/cases/:caseId/documents"_s);

    router.go(u"/home/cases/b/documents"_s);
    EXPECT_EQ(view.caseShell(), caseShell.data());
    EXPECT_EQ(view.page(), documents.data()) << "the page is keyed by its pattern, not by the case";

    router.go(u"/home/cases/b/contact"_s);
    EXPECT_EQ(view.caseShell(), caseShell.data());
    EXPECT_NE(view.page(), documents.data());

    router.go(u"/home/documents"_s);
    EXPECT_EQ(view.homeShell(), home.data());
    // The view lets go of the case shell at once, while the widget itself may die later in the
    // event loop: hence a plain check here and a wait below.
    EXPECT_EQ(view.caseShell(), nullptr);
    EXPECT_TRUE(test::waitUntil([&] { return caseShell.isNull(); })) << "leaving the case shell disposes it";

    // Four moves give four entries. /home/cases/a appears in its redirected form, so the hook runs
    // for the final location and not for the one asked for.
    EXPECT_EQ(shown, (QStringList{u"/home/cases/a/documents"_s, u"/home/cases/b/documents"_s,
                                  u"/home/cases/b/contact"_s, u"/home/documents"_s}));
}

TEST(RouterView, APageBuiltFromTheLocationIsBuiltAnewWhenItsArgumentsChange)
{
    SignedInContext context;
    AppRouter router(appPages().routes(), context);
    QStringList built;
    RouteWidgets widgets;
    widgets.page = [&](const RouteMatch &m) {
        built << m.location.queryValue(u"token"_s).value_or(QString());
        return makePlaceholderPage(m);
    };
    // token=A and token=A&utm_source=x both give {A}, so the page stays; token=B gives {B} under
    // the same pattern and forces a new page.
    widgets.pageArguments = [](const RouteMatch &m) -> QStringList {
        if (m.pattern() == u"/bind_email"_s)
            return {m.location.queryValue(u"token"_s).value_or(QString())};
        return {};
    };
    RouterView view(router, widgets);

    ASSERT_TRUE(router.go(u"/bind_email?token=A"_s));
    QPointer<QWidget> first = view.page();
    ASSERT_TRUE(router.go(u"/bind_email?token=A&utm_source=x"_s));
    EXPECT_EQ(view.page(), first.data()) << "other query values are not the page's arguments";
    ASSERT_TRUE(router.go(u"/bind_email?token=B"_s));
    EXPECT_NE(view.page(), first.data());
    // A page without arguments stays while its pattern does.
    ASSERT_TRUE(router.go(u"/home/groups"_s));
    QPointer<QWidget> groups = view.page();
    ASSERT_TRUE(router.go(u"/home/groups?utm_source=x"_s));
    EXPECT_EQ(view.page(), groups.data());
    EXPECT_EQ(built, (QStringList{u"A"_s, u"B"_s, QString()}));
}

TEST(RouterView, FailedRoutingStaysWhereItWas)
{
    SignedInContext context;
    AppRouter router(appPages().routes(), context);
    ASSERT_TRUE(router.go(u"/home/groups"_s));
    QString deep = u"/home/groups"_s;
    // Seven targets nested in one another. The innermost is where the router already stands, so it
    // is the false result that tells a refusal from an arrival.
    for (int i = 0; i < 7; ++i)
        deep = u"/auth?redirect_to="_s + encodeUriComponent(encodeUriComponent(deep));
    EXPECT_FALSE(router.go(deep));
    EXPECT_EQ(router.location(), u"/home/groups"_s);
    // The argument goes in raw and comes out encoded; an unescaped & would end the token after
    // "a".
    EXPECT_TRUE(router.goNamed(u"bind_email"_s, {{u"token"_s, u"a&b"_s}}));
    EXPECT_EQ(router.location(), u"/bind_email?token=a%26b"_s);
}

} // namespace
} // namespace vesparo
