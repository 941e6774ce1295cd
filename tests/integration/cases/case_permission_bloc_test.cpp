/*
 * Runs a CasePermissionBloc against the demo service and checks how grants on one case are loaded,
 * shared, changed and removed. A load tells the bloc which case it works on; the operations after
 * it apply to that case. Each event goes through the fixture, which records the states it causes,
 * and the tests compare that sequence, the settled grants and the bodies the service received.
 * Successful operations end in a reload, while failed ones return to the grants from before.
 */
#include "bloc/case_permission/case_permission_bloc.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/case_permission_repository.h"
#include "data/services/dio_exception.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

const QString carter = u"case-carter"_s;
// The access a new share is expected to ask for, for people and groups alike, spelled exactly as
// it appears in the request body.
constexpr auto kReadAll = R"({"document":"read","report":"read","contact":"read"})";

class CasePermissionBlocTest : public test::SessionFixture {
protected:
    // Clearing the journal after sign-in lets a test claim that no request was sent. The
    // connection follows the creation of the bloc, so states holds only what events cause.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        service.journal().clear();
        auto auth = makeAuthRepository();
        bloc = CasePermissionBloc::create<CasePermissionBloc>(
            std::make_shared<CasePermissionRepository>(auth, api), auth);
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }

    // The bloc is closed and released before the base fixture takes down the session it works
    // with.
    void TearDown() override
    {
        bloc->close();
        bloc.reset();
        SessionFixture::TearDown();
    }

    // Points into the bloc's current state, or is null when that is an error state. Copy the value
    // before adding another event, as the tests do with before, since the next state replaces it.
    const CasePermissionLoadedState *loaded() const
    {
        return std::get_if<CasePermissionLoadedState>(&bloc->state());
    }

    // Adds the event and waits for the holder to settle on a plain loaded state (after any reload).
    void handle(CasePermissionEvent event)
    {
        // Cleared for each event, so index 0 is the first state this event causes.
        states.clear();
        bloc->add(std::move(event));
        ASSERT_TRUE(test::waitUntil([this] { return bloc->isIdle(); }));
        // Idle alone is not enough, because a success state may still have its reload ahead. The
        // error state does not count as settled either, so a failed step passes here only once the
        // bloc has returned to loaded grants.
        ASSERT_TRUE(test::waitUntil([this] {
            const auto *s = loaded();
            return s && !s->loading && !s->shareCaseSuccess && !s->changePermissionSuccess &&
                   !s->removeAccessSuccess;
        }));
    }

    // A successful operation: loading, the flag over the grants from before, then the reload.
    void expectSucceeded(bool CasePermissionLoadedState::*flag, const CasePermissionLoadedState &before)
    {
        // The fourth state is the reloaded result, which differs from one operation to the next
        // and is left for the caller to check. The success state still shows the old grants,
        // because new ones come from the service and not from a local guess.
        ASSERT_EQ(states.size(), 4);
        const auto *loading = std::get_if<CasePermissionLoadedState>(&states[0]);
        const auto *success = std::get_if<CasePermissionLoadedState>(&states[1]);
        const auto *reloading = std::get_if<CasePermissionLoadedState>(&states[2]);
        ASSERT_TRUE(loading && success && reloading);
        EXPECT_TRUE(loading->loading);
        EXPECT_TRUE(success->*flag);
        EXPECT_EQ(success->groups, before.groups);
        EXPECT_EQ(success->users, before.users);
        EXPECT_TRUE(reloading->loading);
    }

    QByteArray lastPosted(const QString &pattern) const
    {
        // Takes the most recent match, as the journal keeps growing through a test. At least one
        // POST must have matched, since last() needs a non-empty list.
        return service.journal().matching(pattern, "POST").last().body;
    }

    std::shared_ptr<CasePermissionBloc> bloc;
    QList<CasePermissionState> states;
};

TEST_F(CasePermissionBlocTest, SharingChangingAndRemovingShowOnTheService)
{
    handle(LoadCasePermissionEvent{carter});
    ASSERT_TRUE(loaded());
    ASSERT_EQ(loaded()->users.size(), 1);
    EXPECT_TRUE(loaded()->groups.isEmpty());
    // A copy, because its grant id is needed further down, after several reloads have replaced the
    // state it came from.
    const auto sam = loaded()->users[0];
    EXPECT_EQ(sam.userId, local::secondAccount().userId);
    EXPECT_EQ(sam.name, local::secondAccount().name);
    EXPECT_EQ(sam.status, MemberStatus::active);
    EXPECT_EQ(sam.access, (AccessEntity{AccessType::read, AccessType::read, AccessType::read}));

    auto before = *loaded();
    // The address is typed in mixed case and sent in lower case. The person is identified by email
    // alone, with a null user id, and is listed as pending with an empty user id.
    handle(ShareCaseToUserEvent{u"New.Person@Example.COM"_s});
    expectSucceeded(&CasePermissionLoadedState::shareCaseSuccess, before);
    EXPECT_EQ(
        lastPosted(u"users/{uid}/case/{caseId}/permissions"_s),
        QByteArray(R"({"groups":null,"users":[{"user_id":null,"email":"new.person@example.com","access":)") +
            kReadAll + "}]}");
    ASSERT_EQ(loaded()->users.size(), 2);
    EXPECT_EQ(loaded()->users[1].email, u"new.person@example.com"_s);
    EXPECT_EQ(loaded()->users[1].userId, u""_s);
    EXPECT_EQ(loaded()->users[1].status, MemberStatus::pending);

    before = *loaded();
    handle(ShareCaseToGroupEvent{u"group-litigation"_s});
    expectSucceeded(&CasePermissionLoadedState::shareCaseSuccess, before);
    // A share fills one of the two lists and sends the other as null. The two users from before
    // remain, which shows that a share adds to the grants instead of replacing them.
    EXPECT_EQ(lastPosted(u"users/{uid}/case/{caseId}/permissions"_s),
              QByteArray(R"({"groups":[{"group_id":"group-litigation","access":)") + kReadAll +
                  R"(}],"users":null})");
    ASSERT_EQ(loaded()->groups.size(), 1);
    EXPECT_EQ(loaded()->groups[0].name, u"Litigation Team"_s);
    EXPECT_EQ(loaded()->users.size(), 2);

    before = *loaded();
    // Three different values, so a mix-up between document, report and contact would show in the
    // body. The request carries the access alone; the grant id is part of the path.
    const AccessEntity changed{AccessType::write, AccessType::none, AccessType::read};
    handle(UpdateCasePermissionEvent{sam.id, changed});
    expectSucceeded(&CasePermissionLoadedState::changePermissionSuccess, before);
    EXPECT_EQ(lastPosted(u"users/{uid}/case/{caseId}/permissions/{permissionId}"_s),
              R"({"access":{"document":"write","report":"none","contact":"read"}})");
    EXPECT_EQ(loaded()->users[0].access, changed);

    before = *loaded();
    handle(DeleteCasePermissionEvent{loaded()->groups[0].id});
    expectSucceeded(&CasePermissionLoadedState::removeAccessSuccess, before);
    EXPECT_TRUE(loaded()->groups.isEmpty());
    EXPECT_EQ(service.journal()
                  .matching(u"users/{uid}/case/{caseId}/permissions/{permissionId}"_s, "DELETE")
                  .size(),
              1);
}

TEST_F(CasePermissionBlocTest, AFailedStepShowsTheErrorThenTheGrantsFromBefore)
{
    // Before any load there is no case to change.
    handle(DeleteCasePermissionEvent{u"grant-carter-sam"_s});
    // No loading state comes first here: the bloc reports the error at once, returns to an empty
    // loaded state and sends nothing.
    ASSERT_EQ(states.size(), 2);
    EXPECT_TRUE(std::holds_alternative<CasePermissionErrorState>(states[0]));
    EXPECT_EQ(*loaded(), CasePermissionLoadedState{});
    EXPECT_TRUE(service.journal().requests().isEmpty());

    handle(LoadCasePermissionEvent{carter});
    const auto grants = *loaded();

    local::Fault malformed;
    malformed.path = u"users/{uid}/case/{caseId}/permissions"_s;
    malformed.method = "GET";
    malformed.status = 200;
    // The answer has status 200 but a number as name, so it is the reading of the body that fails.
    malformed.body = R"({"groups":[],"users":[{"id":"g1","name":5}]})";
    service.injectFault(malformed);
    handle(LoadCasePermissionEvent{carter});
    // Loading, error, then the earlier grants again. A failed reload therefore does not cost the
    // user the list that was already shown.
    ASSERT_EQ(states.size(), 3);
    const auto *error = std::get_if<CasePermissionErrorState>(&states[1]);
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error->error), JsonTypeError);
    EXPECT_EQ(*loaded(), grants);

    local::Fault refused;
    refused.path = u"users/{uid}/case/{caseId}/permissions"_s;
    refused.method = "POST";
    refused.status = 500;
    service.injectFault(refused);
    // Counted before the share, so that the comparison after settling shows whether the failed
    // POST caused another load.
    const auto loads = service.journal().matching(u"users/{uid}/case/{caseId}/permissions"_s, "GET").size();
    handle(ShareCaseToUserEvent{u"a@b.co"_s});
    ASSERT_EQ(states.size(), 3);
    EXPECT_THROW(std::rethrow_exception(std::get<CasePermissionErrorState>(states[1]).error), DioException);
    EXPECT_EQ(*loaded(), grants);
    settle(); // asserts that nothing more is sent
    EXPECT_EQ(service.journal().matching(u"users/{uid}/case/{caseId}/permissions"_s, "GET").size(), loads)
        << "no reload";
}

TEST_F(CasePermissionBlocTest, WithNobodySignedInNothingIsSentOrReported)
{
    handle(LoadCasePermissionEvent{carter});
    test::await(provider->logout());
    service.journal().clear();

    // All four operations run with a case loaded, so the missing user, not a missing case, is what
    // stops them. Unlike the attempt before any load, they emit no error state.
    const std::vector<CasePermissionEvent> operations{ShareCaseToUserEvent{u"a@b.co"_s},
                                                      ShareCaseToGroupEvent{u"group-litigation"_s},
                                                      UpdateCasePermissionEvent{u"grant-carter-sam"_s, {}},
                                                      DeleteCasePermissionEvent{u"grant-carter-sam"_s}};
    for (const auto &operation : operations) {
        handle(operation);
        EXPECT_TRUE(states.isEmpty());
    }
    // Loading while signed out does change the state: it empties the grants of the former user
    // without asking the service.
    handle(LoadCasePermissionEvent{carter});
    EXPECT_EQ(*loaded(), CasePermissionLoadedState{});
    EXPECT_TRUE(service.journal().requests().isEmpty());
}

} // namespace
} // namespace vesparo
