/*
 * Resolves navigations with RouteGuards::resolve and checks where they end. The fake context
 * supplies the sign-in, module and settings state that guards read, and records the campaign
 * parameters and log lines they hand back. Redirects are followed inside resolve, so an expected
 * value is the last location, not the first hop. Most tests use the client's registered routes;
 * the one on rule order builds its own table, where each gate reports that it ran.
 */
#include "presentation/app/app_pages.h"
#include "presentation/app/page_registry.h"
#include "route/route_gates.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Starts as a signed-out visitor with nothing loaded; a test sets just the flags it needs. The
// answers stay fixed during a navigation, so a redirect cannot change the state that the next
// guard sees.
struct FakeContext final : RouteGuardContext {
    bool signedIn = false;
    std::optional<UserModulesEntity> mods;
    bool settingsUpdated = false;
    bool visitorUpdated = false;
    // One entry per call, so a test can tell no call at all from a call with empty values.
    QList<QList<std::pair<QString, QString>>> utm;
    QStringList lines;

    bool isSignedIn() const override { return signedIn; }
    std::optional<UserModulesEntity> modules() const override { return mods; }
    bool isUserSettingsUpdated() const override { return settingsUpdated; }
    bool isBindVisitorInfoUpdated() const override { return visitorUpdated; }
    void cacheUtmParameters(const QList<std::pair<QString, QString>> &v) override { utm << v; }
    void log(const QString &line) override { lines << line; }
};

// The client's own routes, as the features register them; no page is built.
const RouteTable &routes() { return appPages().routes(); }

UserModulesEntity allOn() { return {true, true, true, true, true, true, true}; }

// Passing std::nullopt gives a user who is signed in but whose settings have not arrived: the
// modules are absent and settingsUpdated stays false with them.
FakeContext signedInWith(std::optional<UserModulesEntity> modules)
{
    FakeContext c;
    c.signedIn = true;
    c.settingsUpdated = modules.has_value();
    c.mods = modules;
    return c;
}

struct NavCase {
    const char *name;
    FakeContext context;
    QString target;
    QString expected; // final location
};

TEST(RouteGuards, NavigationTable)
{
    UserModulesEntity noCases = allOn();
    noCases.cases = false;
    // Relies on module flags being off by default, so that the one set below is the only module
    // allowed.
    UserModulesEntity onlySubscription;
    onlySubscription.subscription = true;
    UserModulesEntity onlyGroups;
    onlyGroups.groups = true;
    FakeContext signedOut;
    // Differs from signedInWith(allOn()) in visitorUpdated alone, so the two bind_email_check rows
    // show that this flag decides between staying and going to /home/cases.
    FakeContext visitor = signedInWith(allOn());
    visitor.visitorUpdated = true;

    // The landing page is the first allowed module: cases with all on, documents once cases is
    // off, groups when it stands alone. Subscription does not count as a landing page, so a user
    // with only that gets /home/restrict from /home, yet can open /home/subscription directly. A
    // redirect target that names another host is dropped, and the user lands as if none had been
    // given.
    const std::vector<NavCase> cases = {
        {"root leads to the sign-in choice", signedOut, u"/"_s, u"/auth"_s},
        {"signed out, home page keeps the target", signedOut, u"/home/groups"_s,
         u"/auth?redirect_to=%2Fhome%2Fgroups"_s},
        {"the target covers the whole location", signedOut, u"/home/subscription?organization_id=7"_s,
         u"/auth?redirect_to=%2Fhome%2Fsubscription%3Forganization_id%3D7"_s},
        {"signed in, sign-in page goes home then lands", signedInWith(allOn()), u"/login"_s,
         u"/home/cases"_s},
        {"signed in, the decoded target", signedInWith(allOn()), u"/auth?redirect_to=%2Fhome%2Fgroups"_s,
         u"/home/groups"_s},
        {"hostile target ignored", signedInWith(allOn()), u"/auth?redirect_to=https%3A%2F%2Fevil.example"_s,
         u"/home/cases"_s},
        {"protocol-relative target ignored", signedInWith(allOn()), u"/auth?redirect_to=%2F%2Fevil.example"_s,
         u"/home/cases"_s},
        {"module off leads to the first allowed", signedInWith(noCases), u"/home/cases/abc/documents"_s,
         u"/home/documents"_s},
        {"only subscription: home is restricted", signedInWith(onlySubscription), u"/home"_s,
         u"/home/restrict"_s},
        {"only subscription: subscription stays", signedInWith(onlySubscription), u"/home/subscription"_s,
         u"/home/subscription"_s},
        {"first allowed module", signedInWith(onlyGroups), u"/home/cases"_s, u"/home/groups"_s},
        {"settings not loaded: restricted", signedInWith(std::nullopt), u"/home/documents"_s,
         u"/home/restrict"_s},
        {"restricted stays while not loaded", signedInWith(std::nullopt), u"/home/restrict"_s,
         u"/home/restrict"_s},
        {"case root leads to documents", signedInWith(allOn()), u"/home/cases/abc"_s,
         u"/home/cases/abc/documents"_s},
        {"bind_email needs a token", signedOut, u"/bind_email?token="_s, u"/auth"_s},
        {"bind_email with a token stays", signedOut, u"/bind_email?token=t1"_s, u"/bind_email?token=t1"_s},
        {"bind_email_check needs the visitor state", signedInWith(allOn()), u"/bind_email_check"_s,
         u"/home/cases"_s},
        {"bind_email_check with all three stays", visitor, u"/bind_email_check"_s, u"/bind_email_check"_s},
        {"unknown path signed out", signedOut, u"/nowhere?x=1"_s, u"/auth"_s},
        {"unknown path signed in", signedInWith(allOn()), u"/nowhere"_s, u"/home/cases"_s},
        {"reset_name always home", signedInWith(allOn()), u"/reset_name"_s, u"/home/cases"_s},
        {"create-report signed out", signedOut, u"/create-report?x=1"_s,
         u"/auth?redirect_to=%2Fcreate-report%3Fx%3D1"_s},
        {"create-report signed in stays", signedInWith(allOn()), u"/create-report"_s, u"/create-report"_s},
        {"right after the code, /auth stays",
         [] {
             FakeContext c;
             c.signedIn = false; // logged in but settings not loaded counts as signed out
             return c;
         }(),
         u"/auth"_s, u"/auth"_s},
    };
    // Copied per row, because resolve writes log lines and campaign parameters into the context
    // and the table is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // An exception fails its own row, named by the trace above, and the remaining rows still
        // run.
        try {
            const auto result = RouteGuards::resolve(routes(), c.target, c.context);
            EXPECT_EQ(result.match.location.toString(), c.expected);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(RouteGuards, RedirectTargetWithABadEscapeIsKeptAsWritten)
{
    // Neither "%zz" nor the cut-off "%2" is a valid escape, so the text comes back unchanged
    // instead of failing the navigation.
    EXPECT_EQ(decodeUriComponentLenient(u"/home/zz%zz%2"_s), u"/home/zz%zz%2"_s);
    EXPECT_EQ(decodeUriComponentLenient(u"%2Fhome%3Fa%3D%C3%A9"_s), u"/home?a=\u00e9"_s);
    FakeContext c = signedInWith(allOn());
    // Decoding the query turns "%25" into "%", which leaves "%zz" for the second decoding to meet.
    RouteGuards::resolve(routes(), u"/auth?redirect_to=%2Fhome%2Fzz%25zz"_s, c);
    EXPECT_TRUE(c.lines.contains(u"Redirecting to URL parameter path: /home/zz%zz"_s));
}

TEST(RouteGuards, PathParametersAndPatterns)
{
    FakeContext c = signedInWith(allOn());
    const auto r = RouteGuards::resolve(routes(), u"/home/cases/c1/reports/r9"_s, c);
    EXPECT_EQ(r.match.route->name, u"reportDetail"_s);
    EXPECT_EQ(r.match.pattern(), u"/home/cases/:caseId/reports/:reportId"_s);
    EXPECT_EQ(r.match.param(u"caseId"_s), u"c1"_s);
    EXPECT_EQ(r.match.param(u"reportId"_s), u"r9"_s);
    EXPECT_EQ(routes().pathOfName(u"bind_email_check"_s), u"/bind_email_check"_s);
    // The names the screens navigate by, each registered by its feature.
    for (const auto name : {u"root", u"auth", u"signup", u"create-report", u"login", u"bind_email",
                            u"bind_email_check", u"home", u"reportDetail"})
        EXPECT_FALSE(routes().pathOfName(QString::fromUtf16(name)).isEmpty())
            << QString::fromUtf16(name).toStdString();
}

TEST(RouteTable, SectionRulesRunOutermostFirstThenTheRoutesOwn)
{
    RouteTable table;
    QStringList calls;
    // Builds a gate that notes its name and returns no redirect, so the navigation goes on to the
    // next rule. The name is copied because the gate outlives this call; the list is shared by
    // reference so that all gates write to one record.
    const auto rule = [&calls](const QString &name) -> RouteGate {
        return [&calls, name](const RouteMatch &, RouteGuardContext &) -> std::optional<QString> {
            calls << name;
            return std::nullopt;
        };
    };
    // The inner section is added before the outer one on purpose: the expected order can then come
    // only from the paths, not from the order of registration.
    table.addSection({u"/a/b"_s, rule(u"inner"_s)});
    table.addSection({u"/a"_s, rule(u"outer"_s)});
    table.add({.pattern = u"/a/b/:id"_s, .gate = rule(u"own"_s)});
    table.add({.pattern = u"/a/bc"_s, .gate = rule(u"bc"_s)});
    FakeContext c;

    EXPECT_EQ(RouteGuards::resolve(table, u"/a/b/7"_s, c).match.param(u"id"_s), u"7"_s);
    EXPECT_EQ(calls, (QStringList{u"outer"_s, u"inner"_s, u"own"_s}));
    // Calls pile up across navigations, so the first one's must go before the next is checked.
    calls.clear();
    RouteGuards::resolve(table, u"/a/bc"_s, c);
    EXPECT_EQ(calls, (QStringList{u"outer"_s, u"bc"_s}))
        << "a section holds the paths below it, not longer names";

    // "/a/b" is a section but no route of its own, so it falls to the catch-all.
    EXPECT_EQ(table.match(RouteLocation::parse(u"/a/b"_s)).route, &table.catchAll());
    // A pattern can be registered only once; the second attempt throws.
    EXPECT_THROW(table.add({.pattern = u"/a/bc"_s}), std::logic_error);
}

// A sign-in page whose "redirect_to" holds another such page, `depth` times over.
QString nestedRedirect(int depth)
{
    QString location = u"/home/groups"_s;
    // Encoded twice because the target is decoded twice on the way in: "/home/groups" becomes
    // "%252Fhome%252Fgroups" at depth 1. With a single round, the inner levels would come apart
    // too early.
    for (int i = 0; i < depth; ++i)
        location = u"/auth?redirect_to="_s + encodeUriComponent(encodeUriComponent(location));
    return location;
}

TEST(RouteGuards, RedirectChainsStopAfterFiveRedirects)
{
    FakeContext c = signedInWith(allOn());
    // At one redirect per level, four levels stay within the limit and six go past it.
    EXPECT_EQ(RouteGuards::resolve(routes(), nestedRedirect(4), c).match.location.toString(),
              u"/home/groups"_s);
    EXPECT_THROW(RouteGuards::resolve(routes(), nestedRedirect(6), c), RoutingException);
}

TEST(RouteGuards, CampaignCapture)
{
    FakeContext none;
    // Parameters that are present but empty do not count as a campaign, so nothing is cached.
    RouteGuards::resolve(routes(), u"/auth?utm_source=&utm_medium="_s, none);
    EXPECT_TRUE(none.utm.isEmpty());

    FakeContext one;
    RouteGuards::resolve(routes(), u"/?utm_campaign=spring"_s, one);
    // Exactly one capture, although "/" leads on to /auth. One filled parameter is enough for all
    // five to be handed over in fixed order, the absent ones empty.
    ASSERT_EQ(one.utm.size(), 1);
    const QList<std::pair<QString, QString>> expected = {{u"utm_source"_s, {}},
                                                         {u"utm_medium"_s, {}},
                                                         {u"utm_campaign"_s, u"spring"_s},
                                                         {u"utm_term"_s, {}},
                                                         {u"utm_content"_s, {}}};
    EXPECT_EQ(one.utm.first(), expected);
}

TEST(RouteGuards, LogLinesMaskTokens)
{
    EXPECT_EQ(RouteGuards::maskForLog(u"/bind_email?token=secret&x=1"_s), u"/bind_email?token=***&x=1"_s);
    FakeContext c = signedInWith(allOn());
    // The token is nested here: it stands as "token%3Dsecret" in the first location and as
    // "token=secret" in the decoded target, and neither form may reach a log line.
    RouteGuards::resolve(routes(), u"/auth?redirect_to=%2Fbind_email%3Ftoken%3Dsecret"_s, c);
    for (const auto &line : c.lines)
        EXPECT_FALSE(line.contains(u"secret"_s)) << line.toStdString();
}

} // namespace
} // namespace vesparo
