/*
 * Exercises the flags of the UI state: referral pop-up, navigation area and build-report window.
 * The fixture joins a bloc to a repository whose preferences live in an ini file in a temporary
 * directory and whose time comes from a fake clock. Events go in through add(), the resulting
 * states collect in a vector, and the tests wait for an expected total before they look at them.
 */
#include "bloc/ui/ui_bloc.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/repositories/ui_repository.h"
#include "data/services/log_service.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace ui;

class UIBlocTest : public ::testing::Test {
protected:
    std::shared_ptr<UIBloc> makeBloc()
    {
        auto bloc = UIBloc::create<UIBloc>(std::make_shared<UiRepository>(preferences, clock));
        // The lambda captures a raw pointer because a shared_ptr held by the bloc's own connection
        // would keep the bloc alive.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this, raw = bloc.get()] {
            if (const auto *s = std::get_if<UIUpdatedState>(&raw->state()))
                states.push_back(*s);
        });
        return bloc;
    }
    // The count is the total since the fixture was built, not the number of new states.
    void settle(const std::shared_ptr<UIBloc> &bloc, size_t count)
    {
        ASSERT_TRUE(test::waitUntil([&] { return states.size() >= count; })) << "got " << states.size();
        (void)bloc;
    }

    // Declared first because the initializer of preferences builds its file path from it.
    QTemporaryDir dir;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<SharedPreferencesProvider> preferences = std::make_shared<SharedPreferencesProvider>(
        std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat),
        std::make_shared<LogService>(), clock);
    std::vector<UIUpdatedState> states;
};

TEST_F(UIBlocTest, ReferralPopUpIsDueOnceThenPutOffForThirtyDays)
{
    auto bloc = makeBloc();
    bloc->add(ResetUIEvent{});
    settle(bloc, 1);
    EXPECT_TRUE(states.back().shouldPopupReferral) << "nothing stored: due";
    EXPECT_TRUE(states.back().showNavArea);

    bloc->add(SetNextReferralPopupTimeEvent{});
    settle(bloc, 2);
    EXPECT_FALSE(states.back().shouldPopupReferral);

    // Thirty days are 2,592,000 seconds: this stops at 2,591,999, and the two seconds added later
    // reach 2,592,001.
    clock->advance(std::chrono::hours(24 * 30) - 1s);
    bloc->add(ResetUIEvent{});
    // No new state is expected, so the wait is for an idle bloc rather than for a count.
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    EXPECT_EQ(states.size(), 2u) << "not yet due: the same flags are not emitted again";
    clock->advance(2s);
    bloc->add(ResetUIEvent{});
    settle(bloc, 3);
    EXPECT_TRUE(states.back().shouldPopupReferral);
}

TEST_F(UIBlocTest, RailAndBuildReportFlags)
{
    auto bloc = makeBloc();
    bloc->add(HideNavAreaEvent{});
    bloc->add(MarkShowBuildReportWindowEvent{});
    bloc->add(ResetUIEvent{}); // expands the rail again, keeps the build-report request
    settle(bloc, 3);
    EXPECT_FALSE(states[0].showNavArea);
    EXPECT_TRUE(states[1].showBuildReportWindow);
    EXPECT_TRUE(states[2].showNavArea);
    EXPECT_TRUE(states[2].showBuildReportWindow);
    bloc->add(UnmarkShowBuildReportWindowEvent{});
    settle(bloc, 4);
    EXPECT_FALSE(states.back().showBuildReportWindow);
}

} // namespace
} // namespace vesparo
