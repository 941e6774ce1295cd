/*
 * Drives one bloc through a sequence of events and reads its answers from a log of emitted states.
 * What an event leaves behind is the starting point of the next, so the state indexes follow the
 * order of the events: in the first test a success adds one state, while a failure adds an error
 * state and then an updated state with the held values. Requests, stored preferences and log lines
 * are checked beside the states, to show what was sent or kept as well as what was emitted.
 */
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "data/repositories/bind_email_repository.h"
#include "data/services/error_handling_service.h"

#include "account_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class BindVisitorInfoBlocTest : public test::AccountFixture {
protected:
    // On the fake clock, which stands still: each emission must still count as new.
    std::shared_ptr<BindVisitorInfoBloc> bloc = BindVisitorInfoBloc::create<BindVisitorInfoBloc>(
        std::make_shared<BindEmailRepository>(api, makeAuthRepository()), provider, preferences,
        test::SessionFixture::log, clock);
    // Declared after bloc because members are initialised in declaration order and the log is
    // built from bloc.
    test::StateLog<BindVisitorInfoBloc> log{bloc};

    // at() and std::get throw on a missing state or one of another kind, so a wrong order of
    // states fails the test instead of being misread.
    const BindVisitorInfoUpdatedState &updated(std::size_t index) const
    {
        return std::get<BindVisitorInfoUpdatedState>(log.states.at(index));
    }
    QString errorAt(std::size_t index) const
    {
        return ErrorHandlingService().getErrorMsg(
            std::get<BindVisitorInfoErrorState>(log.states.at(index)).error);
    }

    const QString invitedEmail = u"paralegal@demo.vesparo.test"_s;
};

TEST_F(BindVisitorInfoBlocTest, AnInvitationLinkIsResolvedAndAcquiredOnlyForASignedInUser)
{
    bloc->add(GetBoundEmailByTokenEvent{local::demoInvitationTokens().group});
    ASSERT_TRUE(log.waitForCount(1));
    EXPECT_EQ(updated(0).details.value().email, invitedEmail);
    EXPECT_FALSE(updated(0).acquired);
    const auto lookups = received(u"invitation/token/*"_s);
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_TRUE(lookups[0].header("Authorization").isEmpty()) << "the link is resolved without the ID token";

    // A bad link reports the error and keeps what was held.
    bloc->add(GetBoundEmailByTokenEvent{u"no-such-token"_s});
    // One failure gives two states, the error at index 1 and the restored values at index 2, which
    // makes three in all.
    ASSERT_TRUE(log.waitForCount(3));
    EXPECT_EQ(errorAt(1), u"404 Not Found"_s);
    EXPECT_EQ(updated(2).details, updated(0).details);
    EXPECT_GT(updated(2).timestamp, updated(0).timestamp);

    // Nobody signed in: nothing is sent, and that is a failure rather than "acquired".
    bloc->add(AcquireEmailEvent{});
    ASSERT_TRUE(log.waitForCount(5));
    EXPECT_EQ(errorAt(3), u"Failed to acquire email"_s);
    EXPECT_FALSE(updated(4).acquired);
    EXPECT_TRUE(received(u"users/{uid}/invitations/acquire"_s).isEmpty());

    signIn();
    bloc->add(AcquireEmailEvent{});
    ASSERT_TRUE(log.waitForCount(6));
    EXPECT_TRUE(updated(5).acquired);
    // The token sent is the one from the first link: the failed lookup of no-such-token did not
    // replace it.
    EXPECT_EQ(bodyOf(received(u"users/{uid}/invitations/acquire"_s).value(0)).value(u"token"_s).toString(),
              local::demoInvitationTokens().group);

    bloc->add(CacheVisitorIdEvent{u"visitor-7"_s});
    ASSERT_TRUE(log.waitForCount(7));
    EXPECT_FALSE(updated(6).acquired) << "a visitor id resets acquired";
    EXPECT_EQ(updated(6).websiteVisitorId, u"visitor-7"_s);
    EXPECT_EQ(updated(6).details, updated(0).details);
}

TEST_F(BindVisitorInfoBlocTest, CampaignValuesAreStoredAndEmitOnlyWhenSomethingIsHeld)
{
    const auto utm = [](const char *source, const char *medium) {
        return CacheUtmParametersEvent{
            {{u"utm_source"_s, source ? std::optional(QString::fromUtf8(source)) : std::nullopt},
             {u"utm_medium"_s, QString::fromUtf8(medium)},
             {u"utm_campaign"_s, std::nullopt},
             {u"utm_term"_s, std::nullopt},
             {u"utm_content"_s, std::nullopt}}};
    };
    bloc->add(utm(nullptr, ""));
    bloc->add(AcquireEmailEvent{}); // no link opened: nothing to acquire
    bloc->add(utm("google", ""));
    // An empty log proves something only after all three events are handled, hence the wait for
    // idle.
    ASSERT_TRUE(log.waitForIdle());
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(preferences->getUtmSource(), u"google"_s);

    // With a visitor id held, the next campaign event does emit: state 0 is the id, state 1 the
    // campaign update.
    bloc->add(CacheVisitorIdEvent{u"visitor-7"_s});
    bloc->add(utm(nullptr, "cpc"));
    ASSERT_TRUE(log.waitForCount(2));
    EXPECT_EQ(updated(1).websiteVisitorId, u"visitor-7"_s);
    EXPECT_EQ(preferences->getUtmSource(), u"google"_s) << "an empty value overwrites nothing";
    EXPECT_EQ(preferences->getUtmMedium(), u"cpc"_s);

    bloc->add(ClearVisitorInfoButKeepUtmEvent{});
    ASSERT_TRUE(log.waitForCount(3));
    EXPECT_FALSE(updated(2).websiteVisitorId || updated(2).details || updated(2).acquired);
    EXPECT_TRUE(
        lines.join(u'\n').contains(u"Cleared visitor info but preserved UTM parameters in storage: "_s));
    EXPECT_TRUE(lines.join(u'\n').contains(u"google"_s));
}

} // namespace
} // namespace vesparo
