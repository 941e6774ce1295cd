// Invitation links from outside the program: the link it is started with, and one that a later start
// hands over to the running client, each through the real start-up against the local service.
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "core/app_link.h"
#include "core/single_instance.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "presentation/app/app_scope.h"
#include "presentation/bind_email/bind_email_check_screen.h"
#include "presentation/bind_email/bind_email_entry_screen.h"
#include "presentation/components/notice_dialog.h"

#include "ui/road_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

const QString kInvited = u"paralegal@demo.vesparo.test"_s;

// The third demo user, as the README names it.
const local::SeedAccount &thirdUser()
{
    static const local::SeedAccount account{u"user-referrer"_s, u"+15555550102"_s, u"246810"_s,
                                            u"Riley Harper"_s, u"riley@demo.vesparo.test"_s};
    return account;
}

class InvitationLinkRoadTest : public test::RoadFixture {
protected:
    // The third demo user has no e-mail address here, so the invitation gives it one.
    void seed() override
    {
        for (auto &user : service.store().data().users) {
            if (user.id == thirdUser().userId)
                user.email.clear();
        }
    }

    // The program started with `link` as its argument.
    void startWithLink(const QString &link)
    {
        window = test::await(startApplication(store, link));
        window->overlay()->setAnimated(false);
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(test::waitUntil([&] { return window->router() && window->router()->hasLocation(); }));
    }

    QString webLink(const QString &query) const { return service.rootUrl() + u"/web/bind_email?"_s + query; }
    qsizetype lookups() const { return service.journal().matching(u"invitation/token/*"_s).size(); }
    qsizetype acquires() const
    {
        return service.journal().matching(u"users/{uid}/invitations/acquire"_s).size();
    }
    const BindVisitorInfoUpdatedState *visitor() const
    {
        return std::get_if<BindVisitorInfoUpdatedState>(&window->appScope()->bindVisitorInfoBloc()->state());
    }
    QString serviceEmail(const QString &userId) { return service.store().user(userId).email; }
    NoticeDialog *notice() const { return window->findChild<NoticeDialog *>(); }
    QString lastAcquiredToken() const
    {
        const auto acquired = service.journal().matching(u"users/{uid}/invitations/acquire"_s);
        return acquired.isEmpty()
                   ? QString()
                   : QJsonDocument::fromJson(acquired.last().body).object().value(u"token"_s).toString();
    }
    qsizetype clientStarts() const
    {
        return service.journal().matching(u"storage/v1/object/public/*"_s).size();
    }

    // Every location the router reaches from now on.
    void recordLocations()
    {
        QObject::connect(window->router(), &AppRouter::navigated, window.get(),
                         [this](const RouteMatch &match) { locations << match.location.toString(); });
    }
    QStringList locations;
};

TEST_F(InvitationLinkRoadTest, TheStartLinkOpensTheInvitationAndAfterSignInBindsItsEmail)
{
    const QString token = local::demoInvitationTokens().group;
    startWithLink(
        webLink(u"token="_s + token + u"&visitor_id=visitor-7&utm_source=newsletter&utm_campaign=spring"_s));
    // The entry page resolves the token, then the start page greets the invited person and takes the
    // link's visitor id and campaign values, as from any address of its own.
    ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(u"/auth"_s); }));
    ASSERT_EQ(lookups(), 1);
    EXPECT_EQ(service.journal().matching(u"invitation/token/*"_s)[0].path, u"invitation/token/"_s + token);
    EXPECT_EQ(location(), u"/auth?visitor_id=visitor-7&utm_source=newsletter&utm_campaign=spring"_s);
    ASSERT_TRUE(test::waitUntil([&] { return visitor() && visitor()->websiteVisitorId; }));
    EXPECT_EQ(*visitor()->websiteVisitorId, u"visitor-7"_s);
    ASSERT_TRUE(visitor()->details);
    EXPECT_EQ(visitor()->details->email, kInvited);
    const auto preferences = Locator::get<SharedPreferencesProvider>();
    ASSERT_TRUE(test::waitUntil([&] { return preferences->getUtmSource().has_value(); }));
    EXPECT_EQ(preferences->getUtmSource(), u"newsletter"_s);
    EXPECT_EQ(preferences->getUtmCampaign(), u"spring"_s);
    EXPECT_FALSE(preferences->getUtmMedium());

    // After sign-in the check page acquires the invitation and gives the account its address.
    recordLocations();
    submitSignIn(thirdUser());
    ASSERT_TRUE(test::waitUntil([&] { return acquires() == 1 && location().startsWith(u"/home"_s); }));
    EXPECT_TRUE(locations.contains(u"/bind_email_check"_s)) << locations.join(u", "_s).toStdString();
    EXPECT_EQ(lastAcquiredToken(), token);
    ASSERT_TRUE(test::waitUntil([&] { return serviceEmail(thirdUser().userId) == kInvited; }));
}

// An invitation link reaches the signed-in client after the identity service ended its session: the
// acquire is refused with the session, the user is signed out and told so, and the invitation waits: the
// start page greets the invited person, and the next sign-in acquires it.
TEST_F(InvitationLinkRoadTest, AnInvitationMetByARefusedSessionWaitsForTheNextSignIn)
{
    startApp();
    signIn(thirdUser());
    refuseTheSession();

    const QString token = local::demoInvitationTokens().group;
    window->openLink(webLink(u"token="_s + token));
    ASSERT_TRUE(
        test::waitUntil([&] { return notice() != nullptr && notice()->title() == u"Session Expired"_s; }));
    EXPECT_GE(acquires(), 1) << "the acquire met the refused session";
    notice()->okButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && page<AuthChoiceScreen>(); }));
    EXPECT_EQ(page<AuthChoiceScreen>()->title()->text(), u"You are invited!"_s);
    service.faults().clear();

    recordLocations();
    const qsizetype refused = acquires();
    submitSignIn(thirdUser());
    ASSERT_TRUE(
        test::waitUntil([&] { return acquires() == refused + 1 && location().startsWith(u"/home"_s); }));
    EXPECT_EQ(lastAcquiredToken(), token);
    EXPECT_TRUE(locations.contains(u"/bind_email_check"_s)) << locations.join(u", "_s).toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return serviceEmail(thirdUser().userId) == kInvited; }));
}

// A later start of the program (the real one, as a browser or mail program starts it) hands its link to
// this client and ends; the signed-in user goes through the invitation check at once.
TEST_F(InvitationLinkRoadTest, ASecondStartHandsItsLinkToTheRunningClientAndEnds)
{
    startApp();
    SingleInstance instance(SingleInstance::nameFor(AppConfig::instance().mainBaseUrl()));
    ASSERT_EQ(instance.start(QString()), SingleInstance::Start::Listening);
    openHandedOverLinks(instance, *window);
    signIn(thirdUser());
    recordLocations();
    const qsizetype starts = clientStarts();

    QProcess second;
    second.start(
        QStringLiteral(VESPARO_PROGRAM),
        {u"--service"_s, service.rootUrl(),
         u"vesparo:/bind_email?token="_s + local::demoInvitationTokens().caseShare + u"&utm_medium=email"_s});
    ASSERT_TRUE(test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    ASSERT_TRUE(test::waitUntil([&] { return acquires() == 1 && location().startsWith(u"/home"_s); }));
    ASSERT_FALSE(locations.isEmpty());
    EXPECT_TRUE(locations[0].startsWith(u"/bind_email?token="_s)) << locations.join(u", "_s).toStdString();
    EXPECT_TRUE(locations.contains(u"/bind_email_check"_s)) << locations.join(u", "_s).toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return serviceEmail(thirdUser().userId) == kInvited; }));
    EXPECT_EQ(Locator::get<SharedPreferencesProvider>()->getUtmMedium(), u"email"_s);
    // The second start never became a client of its own.
    EXPECT_EQ(clientStarts(), starts);
    EXPECT_EQ(lastAcquiredToken(), local::demoInvitationTokens().caseShare);
}

// Links the program does not open: told, or the start page, and never a request for them.
struct BadLink {
    const char *name;
    QString link; // "%1" stands for the service's root
    QString notice;
};

class InvitationBadLinkRoadTest : public InvitationLinkRoadTest,
                                  public ::testing::WithParamInterface<BadLink> {};

TEST_P(InvitationBadLinkRoadTest, AtStartShowsTheStartPageAndSaysWhy)
{
    const BadLink &bad = GetParam();
    startWithLink(bad.link.arg(service.rootUrl()));
    if (bad.notice.isEmpty()) {
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && page<AuthChoiceScreen>(); }));
        test::processEventsFor(300ms);
        EXPECT_FALSE(notice());
    } else {
        ASSERT_TRUE(test::waitUntil([&] { return notice() != nullptr; }));
        EXPECT_EQ(notice()->message(), bad.notice);
        notice()->okButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && page<AuthChoiceScreen>(); }));
    }
    EXPECT_EQ(lookups(), bad.name == std::string("UnknownToken") ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Links, InvitationBadLinkRoadTest,
    ::testing::Values(
        BadLink{"UnknownPath", u"vesparo:/home/cases"_s, u"Vesparo opens only invitation links."_s},
        BadLink{"NoToken", u"vesparo:/bind_email"_s, QString()},
        BadLink{"EmptyToken", u"%1/web/bind_email?token="_s, QString()},
        BadLink{"UnknownToken", u"vesparo:/bind_email?token=no-such-link"_s,
                u"Unable to get email from this token"_s},
        BadLink{"OtherHost", u"http://evil.example/web/bind_email?token=T"_s,
                u"This link does not lead to Vesparo."_s},
        BadLink{"OtherScheme", u"file:///bind_email?token=T"_s, u"This link does not lead to Vesparo."_s},
        BadLink{"TooLong", u"vesparo:/bind_email?token="_s + QString(AppLink::kMaxLength, u'a'),
                u"This link is too long to be a Vesparo link."_s}),
    [](const auto &instance) { return std::string(instance.param.name); });

// A bad link handed over to the running client changes nothing but says why.
TEST_F(InvitationLinkRoadTest, ABadLinkHandedOverLeavesThePageAndSaysWhy)
{
    startApp();
    const QString name = SingleInstance::nameFor(AppConfig::instance().mainBaseUrl());
    SingleInstance instance(name);
    ASSERT_EQ(instance.start(QString()), SingleInstance::Start::Listening);
    openHandedOverLinks(instance, *window);
    const QString before = location();

    // The later start waits for the answer, which this thread's event loop gives.
    std::optional<SingleInstance::Start> handed;
    std::thread later([&] {
        SingleInstance other(name);
        handed = other.start(u"https://evil.example/bind_email?token=T"_s);
    });
    const bool answered = test::waitUntil([&] { return notice() != nullptr; });
    later.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(handed, SingleInstance::Start::HandedOver);
    EXPECT_EQ(notice()->message(), u"This link does not lead to Vesparo."_s);
    EXPECT_EQ(location(), before);
    EXPECT_EQ(lookups(), 0);
}

} // namespace
} // namespace vesparo
