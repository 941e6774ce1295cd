/*
 * Drives the sign-in state holder against the demo service and compares the states it emits, the
 * requests the service received and the entries left in the secure store. A test attaches a log to
 * the holder, adds events and waits on the log, since events are handled from the event loop.
 * Restarts are simulated by rebuilding the registry over the same store, so what survives is what
 * was stored. The service journal is cleared before a step whose requests are counted.
 */
#include "bloc/auth/auth_bloc.h"
#include "data/datasources/remote/firebase/session_expired_error.h"
#include "data/repositories/auth_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"

#include "account_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class AuthBlocTest : public test::AccountFixture {
protected:
    // A new process over the same secure store: the registry is filled again and the session reloaded.
    void restart()
    {
        // The store, preferences, clock, log and error handling carry over; the provider, the
        // network layer and the phone check are built anew. Order matters: each new object takes
        // the ones made before it, and a holder created afterwards must find the new ones in the
        // registry.
        Locator::reset();
        Locator::registerSingleton(log);
        Locator::registerSingleton(errorHandling);
        provider =
            std::make_shared<FirebaseProvider>(std::make_shared<SecureStorageProvider>(store), preferences,
                                               log, IdentitySettings::fromConfig(serviceConfig), clock);
        // Awaited before anything uses the provider, so that the stored session is loaded by the
        // time a holder asks for it.
        test::await(provider->init());
        Locator::registerSingleton(provider);
        dio = std::make_shared<DioService>(log, clock);
        dio->initDios(provider, DioSettings::fromConfig(serviceConfig));
        Locator::registerSingleton(dio);
        api = std::make_shared<ApiProviderImpl>(dio, ApiSettings::fromConfig(serviceConfig), clock);
        Locator::registerSingletonAs<ApiProvider>(api);
        phoneValidation = std::make_shared<PhoneValidationService>(api, clock);
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
    }

    // The start-up check is only queued here. Callers attach their log straight after and expect
    // its result as the first entry, so the event loop must not run in between.
    std::shared_ptr<AuthBloc> startedBloc()
    {
        auto bloc = AuthBloc::create<AuthBloc>(makeAuthRepository(), log);
        bloc->add(CheckAutoLogInEvent{});
        return bloc;
    }

    static QString errorText(const std::exception_ptr &error)
    {
        return ErrorHandlingService().getErrorMsg(error);
    }

    const local::SeedAccount &demo = local::demoAccount();
};

TEST_F(AuthBlocTest, SignsInByPhoneAndCodeFromAColdStart)
{
    // No start-up event is added by the test: the scope itself brings its holder to the logged-out
    // state.
    AppScope scope;
    test::StateLog auth(scope.authBloc());
    ASSERT_TRUE(auth.waitFor<AuthLoggedOutState>());

    scope.authBloc()->add(SignInWithPhoneNumberEvent{demo.phone, false});
    // Three states in all: logged out, the request loading, then index 2, which carries the handle
    // the code must be sent back with.
    ASSERT_TRUE(auth.waitForCount(3));
    const auto codeSent = std::get<AuthLoggingInState>(auth.states[2]);
    ASSERT_TRUE(codeSent.sessionInfo);

    scope.authBloc()->add(VerifyPhoneEvent{demo.smsCode, codeSent.sessionInfo});
    ASSERT_TRUE(auth.waitFor<AuthLoggedInState>());
    const std::vector<AuthState> expected{
        AuthLoggedOutState{true},
        AuthLoggingInState{true, std::nullopt, std::nullopt},
        AuthLoggingInState{false, codeSent.sessionInfo, std::nullopt},
        AuthLoadingState{},
        AuthLoggedInState{demo.userId, false},
    };
    // The whole sequence is compared, so an extra or repeated state fails the test too.
    EXPECT_EQ(auth.states, expected);
    EXPECT_EQ(received(u"users/validate/*"_s).size(), 1) << "the number was checked before the code was sent";
    EXPECT_TRUE(store->entries.contains(u"AuthInfo"_s));

    // Completing the settings emits a sixth state for the same user, with only its second field
    // turned from false to true.
    scope.authBloc()->add(CompleteUserSettingsLoadingEvent{});
    ASSERT_TRUE(auth.waitForCount(6));
    EXPECT_EQ(auth.states.back(), AuthState(AuthLoggedInState{demo.userId, true}));
}

TEST_F(AuthBlocTest, AStoredSessionSignsInWithoutTheNetwork)
{
    signInAs(demo);
    restart();
    service.journal().clear();

    auto bloc = startedBloc();
    test::StateLog auth(bloc);
    ASSERT_TRUE(auth.waitFor<AuthLoggedInState>());
    EXPECT_EQ(auth.states.front(), AuthState(AuthLoggedInState{demo.userId, false}));
    EXPECT_EQ(requests(), 0);
}

TEST_F(AuthBlocTest, SignOutDeletesBothStoredKeysAndCallsNoServer)
{
    signInAs(demo);
    // Checked first, because the absence checks at the end would also pass if nothing had ever
    // been stored.
    ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s) && store->entries.contains(u"NextRefreshTime"_s));
    auto bloc = startedBloc();
    test::StateLog auth(bloc);
    ASSERT_TRUE(auth.waitFor<AuthLoggedInState>());
    service.journal().clear();

    bloc->add(LogoutEvent{});
    ASSERT_TRUE(auth.waitFor<AuthLoggedOutState>());
    // The flag is false after a sign-out, whereas a start without a session gives true.
    EXPECT_EQ(auth.states, (std::vector<AuthState>{AuthLoggedInState{demo.userId, false}, AuthLoadingState{},
                                                   AuthLoggedOutState{false}}));
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s));
    EXPECT_FALSE(store->entries.contains(u"NextRefreshTime"_s));
    EXPECT_FALSE(makeAuthRepository()->isLoggedIn());
    EXPECT_EQ(requests(), 0);
}

// A session the keyring kept at sign-out signs nobody in at the next start; a new sign-in, stored in full,
// is kept for the start after it again.
TEST_F(AuthBlocTest, OnlyANewSignInEndsTheSignOutOfASessionTheKeyringKept)
{
    signInAs(demo);
    auto bloc = startedBloc();
    test::StateLog auth(bloc);
    ASSERT_TRUE(auth.waitFor<AuthLoggedInState>());
    store->keepOnRemove = true;
    bloc->add(LogoutEvent{});
    // A plain sign-out ends at three states; with the entries kept, the log has to reach four
    // before the store is checked.
    ASSERT_TRUE(auth.waitForCount(4));
    ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s));

    restart();
    auto next = startedBloc();
    test::StateLog nextAuth(next);
    ASSERT_TRUE(nextAuth.waitFor<AuthLoggedOutState>());
    // The outcome equals that of a start with an empty store, although the session entry is still
    // there.
    EXPECT_EQ(nextAuth.states.front(), AuthState(AuthLoggedOutState{true}));

    store->keepOnRemove = false;
    signInAs(demo);
    restart();
    auto third = startedBloc();
    test::StateLog thirdAuth(third);
    ASSERT_TRUE(thirdAuth.waitFor<AuthLoggedInState>());
    EXPECT_EQ(thirdAuth.states.front(), AuthState(AuthLoggedInState{demo.userId, false}));
}

TEST_F(AuthBlocTest, ASettingsCompletionQueuedAfterASignOutSignsNobodyIn)
{
    signInAs(demo);
    auto bloc = startedBloc();
    test::StateLog auth(bloc);
    ASSERT_TRUE(auth.waitFor<AuthLoggedInState>());

    // All three are queued before the loop runs, so both completions are handled after the
    // sign-out.
    bloc->add(LogoutEvent{});
    bloc->add(CompleteUserSettingsLoadingEvent{});
    bloc->add(CompleteUserSettingsLoadingEvent{});
    ASSERT_TRUE(auth.waitFor<AuthLoggedOutState>());
    // The logged-out state can arrive while the completions are still queued; checking before the
    // holder is idle would miss what they do.
    ASSERT_TRUE(auth.waitForIdle());
    EXPECT_EQ(auth.states.back(), AuthState(AuthLoggedOutState{false}));
    EXPECT_EQ(auth.all<AuthLoggedInState>().size(), 1u) << "only the start-up state";
}

TEST_F(AuthBlocTest, FailuresFollowTheStateTheyInterrupted)
{
    auto bloc = startedBloc();
    test::StateLog auth(bloc);
    ASSERT_TRUE(auth.waitFor<AuthLoggedOutState>());

    // Outside a code request the failure is the initial state carrying the error.
    const QString unknown = u"+15555550177"_s;
    bloc->add(SignInWithPhoneNumberEvent{unknown, false});
    ASSERT_TRUE(auth.waitFor<AuthInitial>());
    EXPECT_EQ(errorText(std::get<AuthInitial>(auth.states.back()).error),
              u"Mobile number is not registered"_s);
    EXPECT_TRUE(received(u"identitytoolkit/*"_s).isEmpty()) << "no code for an unknown number";

    // The sign-up page skips the check: the code goes out without asking the service.
    service.journal().clear();
    bloc->add(SignInWithPhoneNumberEvent{kPhone, true});
    // Waits for the handle, not just the state type, because the loading state before it has the
    // same type.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<AuthLoggingInState>(&bloc->state());
        return s && s->sessionInfo;
    }));
    EXPECT_TRUE(received(u"users/validate/*"_s).isEmpty());
    const auto sessionInfo = std::get<AuthLoggingInState>(bloc->state()).sessionInfo;

    // Inside a code request the failure keeps the request state, without the handle, with the text.
    const auto count = auth.states.size();
    // The count is taken before the event, so two new states must arrive and the last one is the
    // refusal, not a leftover.
    bloc->add(VerifyPhoneEvent{u"000000"_s, sessionInfo});
    ASSERT_TRUE(auth.waitForCount(count + 2));
    const auto refused = std::get<AuthLoggingInState>(auth.states.back());
    EXPECT_FALSE(refused.isLoading);
    EXPECT_FALSE(refused.sessionInfo);
    EXPECT_EQ(refused.error, u"400 Bad Request"_s);
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s)) << "a failed sign-in stores nothing";

    bloc->add(SignInWithPhoneNumberEvent{kPhone, true});
    bloc->add(VerifyPhoneEvent{kCode, std::nullopt});
    // Matches the exact text, since the state left by the refused code is of the same type and
    // already carries another error.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<AuthLoggingInState>(&bloc->state());
        return s && s->error == u"Login failed. Please try again."_s;
    })) << "a code without its handle fails";
}

TEST_F(AuthBlocTest, ASessionTheIdentityServiceRefusesSignsOutOnceAndSaysWhy)
{
    signInAs(demo);
    auto bloc = startedBloc();
    test::StateLog auth(bloc);
    ASSERT_TRUE(auth.waitFor<AuthLoggedInState>());
    service.journal().clear();

    // Two clients find the refusal at once.
    service.injectFault({.path = u"securetoken/v1/token"_s,
                         .count = 2,
                         .status = 400,
                         .body = R"({"error":{"code":400,"message":"INVALID_REFRESH_TOKEN"}})"});
    // Both refreshes start before either is awaited, and the fault's count of 2 gives each its own
    // refusal.
    auto first = provider->getAccessToken(true);
    auto second = provider->getAccessToken(true);
    EXPECT_THROW(test::await(std::move(first)), SessionExpiredError);
    EXPECT_THROW(test::await(std::move(second)), SessionExpiredError);
    // No event is added here: the refused refresh alone makes the holder sign out.
    ASSERT_TRUE(auth.waitFor<AuthLoggedOutState>());
    ASSERT_TRUE(auth.waitForIdle());
    settle(); // asserts that nothing more follows: no condition to wait on
    // Two refusals give a single loading and logged-out pair; the second field, true here, sets
    // this end apart from a sign-out the user asked for.
    EXPECT_EQ(auth.states, (std::vector<AuthState>{AuthLoggedInState{demo.userId, false}, AuthLoadingState{},
                                                   AuthLoggedOutState{false, true}}));
    EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s) || store->entries.contains(u"NextRefreshTime"_s));
    EXPECT_EQ(requests(), 2) << "the two refreshes; the sign-out calls no server";
}

} // namespace
} // namespace vesparo
