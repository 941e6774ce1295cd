/*
 * Follows user events from the bloc to the service: each one is handled in order, written to the
 * local log, emitted as a tracked state and, while somebody is signed in, posted. The post is not
 * awaited, so the tests follow the states and the service separately, and wait on the service's
 * counts before they look at what arrived.
 */
#include "bloc/user_event/user_event_bloc.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/user_event_repository.h"

#include "account_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class UserEventBlocTest : public test::AccountFixture {
protected:
    std::shared_ptr<UserEventBloc> bloc = UserEventBloc::create<UserEventBloc>(
        makeAuthRepository(), std::make_shared<UserEventRepository>(api, provider));
    test::StateLog<UserEventBloc> log{bloc};

    // posted() shows what arrived and recorded() counts what the service stored; a failed post
    // raises the first and not the second.
    QList<local::ReceivedRequest> posted() const { return received(u"api/v1/track/event"_s); }
    qsizetype recorded() { return service.store().data().usageEvents.size(); }

    bool waitForTracked(const QString &eventName)
    {
        // Looks at the current state and not at the log, so eventName must be that of the last
        // event handled; an earlier one may already be replaced.
        return test::waitUntil([&] {
            const auto *s = std::get_if<UserEventTracked>(&bloc->state());
            return s && s->eventName == eventName;
        });
    }
};

TEST_F(UserEventBlocTest, EventsArePostedOnlyWhileSignedIn)
{
    bloc->add(TrackRouteChangeEvent{u"/auth"_s});
    ASSERT_TRUE(waitForTracked(u"vs_user_app-page_viewed"_s));
    EXPECT_EQ(log.states,
              (std::vector<UserEventState>{UserEventTracking{},
                                           UserEventTracked{u"/auth"_s, u"vs_user_app-page_viewed"_s, {}}}));
    test::SessionFixture::settle(); // asserts that nothing reaches the service: the post is not awaited
    EXPECT_TRUE(posted().isEmpty()) << "signed out: logged locally only";
    EXPECT_TRUE(lines.join(u'\n').contains(u"vs_user_app-page_viewed"_s));

    signInAs(local::demoAccount());
    bloc->add(TrackRouteChangeEvent{u"/home/cases"_s});
    bloc->add(TrackGeneralEvent{u"/home/research"_s, u"vs_user_research-selected-files_changed"_s,
                                JsonMap{{u"selected_files"_s, QList<QString>{u"a.pdf"_s, u"b.pdf"_s}}}});
    ASSERT_TRUE(test::waitUntil([&] { return recorded() == 2; }));
    QList<QByteArray> bodies;
    for (const auto &request : posted())
        bodies << request.body;
    // The posts may arrive in either order, so the bodies are sorted before the comparison:
    // vs_user_app comes before vs_user_research.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies,
              (QList<QByteArray>{
                  R"({"event":"vs_user_app-page_viewed","origin":"windows-desktop","path":"/home/cases",)"
                  R"("data":null})",
                  R"({"event":"vs_user_research-selected-files_changed","origin":"windows-desktop",)"
                  R"("path":"/home/research","data":{"selected_files":["a.pdf","b.pdf"]}})"}));
    EXPECT_EQ(service.store().data().usageEvents.first().userId, local::demoAccount().userId);
    // The local log shows a list joined by commas.
    EXPECT_TRUE(lines.join(u'\n').contains(uR"("selected_files":"a.pdf,b.pdf")"_s));
}

TEST_F(UserEventBlocTest, ABurstIsHandledInOrderAndAFailedPostStopsNothing)
{
    signInAs(local::demoAccount());
    local::Fault down;
    down.path = u"api/v1/track/event"_s;
    down.status = 500;
    service.injectFault(down);

    for (int i = 0; i < 10; ++i)
        bloc->add(TrackGeneralEvent{u"/home/cases"_s, u"vs_user_case-list-create-case-button_clicked"_s,
                                    JsonMap{{u"n"_s, i}}});
    // All ten posts arrive; one is answered with the fault's 500 and nine are stored. The states
    // do not show the difference: ten tracked, no error.
    ASSERT_TRUE(test::waitUntil([&] { return posted().size() == 10 && recorded() == 9; }));
    const auto tracked = log.all<UserEventTracked>();
    ASSERT_EQ(tracked.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tracked[i].data, (JsonMap{{u"n"_s, i}}));
    EXPECT_TRUE(log.all<UserEventError>().empty());
}

} // namespace
} // namespace vesparo
