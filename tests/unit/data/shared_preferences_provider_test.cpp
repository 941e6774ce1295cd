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

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(log.get(), &LogService::entry,
                         [this](LogService::Level, const QString &text) { lines << text; });
        preferences = open();
    }

    std::shared_ptr<SharedPreferencesProvider> open()
    {
        return std::make_shared<SharedPreferencesProvider>(
            std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
    }

    QTemporaryDir dir;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<LogService> log = std::make_shared<LogService>();
    QStringList lines;
    std::shared_ptr<SharedPreferencesProvider> preferences;
};

TEST_F(PreferencesTest, FreshInstallationDefaults)
{
    EXPECT_EQ(preferences->mutedUpdateNotificationBuildNumber(), 0);
    EXPECT_EQ(preferences->getLocalProfileId(), std::nullopt);
    EXPECT_TRUE(preferences->getUtmParameters().isEmpty());
    EXPECT_TRUE(UiRepository(preferences, clock).shouldPopupReferralWindow());
}

TEST_F(PreferencesTest, ValuesSurviveAReopenAndReload)
{
    test::await(preferences->setLocalProfileId(u"profile-7"_s));
    test::await(preferences->setMutedUpdateNotificationBuildNumber(412));
    test::await(preferences->reload());
    auto reopened = open();
    EXPECT_EQ(reopened->getLocalProfileId(), u"profile-7"_s);
    EXPECT_EQ(reopened->mutedUpdateNotificationBuildNumber(), 412);
}

TEST_F(PreferencesTest, ReferralPopUpPausesForThirtyDays)
{
    UiRepository repository(preferences, clock);
    test::await(repository.setNextReferralPopupTime());
    EXPECT_FALSE(repository.shouldPopupReferralWindow());
    clock->advance(std::chrono::hours(24 * 30) - 1s);
    EXPECT_FALSE(repository.shouldPopupReferralWindow());
    clock->advance(2s);
    EXPECT_TRUE(repository.shouldPopupReferralWindow());
}

TEST_F(PreferencesTest, AnUnreadableReferralTimeIsLoggedAndMakesThePopUpDue)
{
    QSettings(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat)
        .setValue(u"NextReferralPopupTime"_s, u"soon"_s);
    preferences = open();
    EXPECT_EQ(preferences->getNextReferralPopupTime(), std::nullopt);
    EXPECT_TRUE(UiRepository(preferences, clock).shouldPopupReferralWindow());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].contains(u"NextReferralPopupTime"_s)) << lines[0].toStdString();
}

TEST_F(PreferencesTest, CampaignValuesLiveNinetyWholeDaysFromTheLastWrite)
{
    test::await(preferences->setUtmParameters({{u"utm_source"_s, u"google"_s},
                                               {u"utm_medium"_s, u"cpc"_s},
                                               {u"utm_campaign"_s, u""_s},
                                               {u"utm_term"_s, std::nullopt},
                                               {u"utm_content"_s, u"banner"_s}}));
    const UtmParameters stored{
        {u"utm_source"_s, u"google"_s}, {u"utm_medium"_s, u"cpc"_s}, {u"utm_content"_s, u"banner"_s}};
    EXPECT_EQ(preferences->getUtmParameters(), stored);

    clock->advance(std::chrono::hours(90 * 24 + 23));
    EXPECT_EQ(preferences->getUtmParameters(), stored);

    // A later write of one value keeps the others and renews the life of all.
    test::await(preferences->setUtmParameters({{u"utm_source"_s, u"bing"_s}}));
    clock->advance(std::chrono::hours(90 * 24));
    EXPECT_EQ(preferences->getUtmParameters(), (UtmParameters{{u"utm_source"_s, u"bing"_s},
                                                              {u"utm_medium"_s, u"cpc"_s},
                                                              {u"utm_content"_s, u"banner"_s}}));

    clock->advance(std::chrono::hours(24));
    EXPECT_TRUE(preferences->getUtmParameters().isEmpty()) << "91 whole days";
    EXPECT_EQ(preferences->getUtmSource(), u"bing"_s) << "old values stay stored";
}

TEST_F(PreferencesTest, AnUnreadableCampaignTimestampReadsAsAbsent)
{
    test::await(preferences->setUtmSource(u"google"_s));
    EXPECT_TRUE(preferences->getUtmParameters().isEmpty()) << "no timestamp";
    QSettings(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat).setValue(u"UtmTimestamp"_s, u"yesterday"_s);
    preferences = open();
    EXPECT_EQ(preferences->getUtmTimestamp(), std::nullopt);
    EXPECT_TRUE(preferences->getUtmParameters().isEmpty());
}

} // namespace
} // namespace vesparo
