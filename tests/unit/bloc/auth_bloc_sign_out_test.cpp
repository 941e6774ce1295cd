/*
 * Runs a sign-out through the bloc, repository and Firebase provider while the in-memory keyring
 * refuses to let the session go. The fixture records each state the bloc reports, so the test can
 * check their order as well as their content. A second start over the same keyring and preferences
 * then shows what a later run makes of the session left behind.
 */
#include "bloc/auth/auth_bloc.h"
#include "core/app_config.h"
#include "core/iso8601.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/auth_repository.h"
#include "data/services/log_service.h"

#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const FirebaseSignInResponse kSession{u"id.token.sig"_s, u"refresh-1"_s, u"3600"_s, u"user-1"_s};

// The sign-in state over a session in the in-memory keyring; each `start` is a new run of the program over
// the same keyring and preferences.
class AuthBlocSignOutTest : public ::testing::Test {
protected:
    std::shared_ptr<AuthBloc> start()
    {
        auto provider =
            std::make_shared<FirebaseProvider>(std::make_shared<SecureStorageProvider>(store), preferences,
                                               log, IdentitySettings::fromConfig(AppConfig()), clock);
        test::await(provider->init());
        repository = std::make_shared<AuthRepository>(provider, nullptr);
        // Cleared before the new bloc is connected, so the front of the list is the first state of
        // this run. The connection in turn comes before the event, so no change is missed.
        states.clear();
        auto bloc = AuthBloc::create<AuthBloc>(repository, log);
        // The handler holds a plain pointer because a shared one, stored in the bloc's own
        // connection, would keep the bloc alive for good.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, &context,
                         [this, raw = bloc.get()] { states.push_back(raw->state()); });
        bloc->add(CheckAutoLogInEvent{});
        return bloc;
    }

    // Members are built in this order, and the preferences need the directory, clock and log, so
    // those have to stay above them.
    QTemporaryDir dir;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    std::shared_ptr<LogService> log = std::make_shared<LogService>();
    std::shared_ptr<SharedPreferencesProvider> preferences = std::make_shared<SharedPreferencesProvider>(
        std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
    std::shared_ptr<AuthRepository> repository;
    std::vector<AuthState> states;
    // Declared last and so destroyed first, which cuts the connections before the list of states
    // goes away.
    QObject context;
};

// A keyring that fails the delete, or reports it done and keeps the value (a locked collection): the
// sign-out still signs out, at once, then says that the stored session stayed; the next run starts signed
// out.
TEST_F(AuthBlocSignOutTest, ASignOutTheKeyringDoesNotCarryOutStillSignsOutAndSaysSo)
{
    // Half an hour ahead of the fake clock, so the stored session is not yet due for a refresh at
    // the start.
    const QByteArray expiry = iso8601::toLocalString(clock->now().addSecs(1800)).toUtf8();
    for (const bool keepOnRemove : {false, true}) {
        SCOPED_TRACE(keepOnRemove ? "value kept" : "delete fails");
        // Both rounds share one store and one set of preferences. The first round ends signed out,
        // so the switches, the entries and the signed-out mark are all put back before the second.
        store->failRemoves = store->keepOnRemove = false;
        store->entries = {{u"AuthInfo"_s, kSession.toJson()}, {u"NextRefreshTime"_s, expiry}};
        preferences->clearSignedOutMark();
        auto bloc = start();
        ASSERT_TRUE(test::waitUntil([&] { return !states.empty(); }));
        ASSERT_EQ(states.front(), AuthState(AuthLoggedInState{u"user-1"_s, false}));

        // Exactly one fault is on in each round, and it is set only after the sign-in has been
        // seen, so the start itself runs on a working store.
        store->failRemoves = !keepOnRemove;
        store->keepOnRemove = keepOnRemove;
        bloc->add(LogoutEvent{});
        // Waiting for idle as well as for four states lets the exact count below catch a surplus
        // fifth one.
        ASSERT_TRUE(test::waitUntil([&] { return states.size() >= 4 && bloc->isIdle(); }))
            << "states: " << states.size();
        ASSERT_EQ(states.size(), 4u);
        EXPECT_EQ(states[1], AuthState(AuthLoadingState{}));
        EXPECT_EQ(states[2], AuthState(AuthLoggedOutState{false})) << "signed out before the store answered";
        const auto *told = std::get_if<AuthLoggedOutState>(&states[3]);
        // Stops here if the last state is of another type or carries no message, since the lines
        // below dereference both.
        ASSERT_TRUE(told && told->storeProblem);
        EXPECT_FALSE(told->isStartupCheck || told->sessionExpired);
        EXPECT_TRUE(told->storeProblem->startsWith(u"You are signed out, but"_s))
            << told->storeProblem->toStdString();
        EXPECT_FALSE(repository->isLoggedIn());
        ASSERT_TRUE(store->entries.contains(u"AuthInfo"_s)) << "the keyring still holds the session";

        // The next run does not sign in from it.
        auto next = start();
        // The first bloc is still alive and connected, but it is idle, so the state awaited here
        // comes from the new run.
        ASSERT_TRUE(test::waitUntil([&] { return !states.empty(); }));
        EXPECT_EQ(states.front(), AuthState(AuthLoggedOutState{true}));
    }
}

} // namespace
} // namespace vesparo
