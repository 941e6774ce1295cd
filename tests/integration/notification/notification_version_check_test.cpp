/*
 * Drives the notification bloc against the demo service to check when a served build counts as
 * new, as muted or as a failed check. The fixture records the states the bloc emits; a test sets
 * the service's version file, sends an event through run() and reads the outcome from loaded().
 * The bloc gets a callback that returns "40", and the builds served as its update are 42 and 43.
 * Preferences lie in one ini file, so a second provider over that file can act as another running
 * copy.
 */
#include "bloc/notification/notification_bloc.h"
#include "data/repositories/notification_repository.h"

#include "support/session_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString kMetaPath = u"storage/v1/object/public/app-meta/app-version.json"_s;

// The build goes in twice, as a number and inside the version text: metaFile(42, true) gives build
// 42 and version 2.0.42.
QByteArray metaFile(qint64 build, bool downloadRequired)
{
    return JsonMap{{u"version"_s, u"2.0.%1"_s.arg(build)},
                   {u"build"_s, build},
                   {u"win_download_required"_s, downloadRequired},
                   {u"win_installer_url"_s, u"https://downloads.vesparo.com/setup.exe"_s}}
        .toJson();
}

class NotificationVersionCheckTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        repository = std::make_shared<NotificationRepository>(api, api, preferences, nullptr);
        bloc = NotificationBloc::create<NotificationBloc>(repository, [] { return u"40"_s; });
        // Copies the state at every signal, so an error state that a loaded state replaces at once
        // can still be checked.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }

    // Adds the event and waits until it has produced `count` states.
    void run(NotificationEvent event, size_t count)
    {
        states.clear();
        bloc->add(std::move(event));
        // Idleness alone could be true before the event has had any effect, and the count alone
        // could be reached while work still goes on, so the wait needs both. More states than
        // count are accepted; a test that needs an exact number checks it itself.
        ASSERT_TRUE(test::waitUntil([&] { return states.size() >= count && bloc->isIdle(); }));
    }

    // std::get throws if the bloc holds another state, so a loaded state must have been reached
    // first.
    const NotificationLoadedState &loaded() const { return std::get<NotificationLoadedState>(bloc->state()); }
    qsizetype metaFetches() const { return received(kMetaPath).size(); }

    std::shared_ptr<SharedPreferencesProvider> otherCopy() const
    {
        return std::make_shared<SharedPreferencesProvider>(
            std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
    }

    std::shared_ptr<NotificationRepository> repository;
    std::shared_ptr<NotificationBloc> bloc;
    std::vector<NotificationState> states;
};

TEST_F(NotificationVersionCheckTest, LaterIsKeptOnDiskAndAMuteFromAnotherCopyCounts)
{
    service.appMeta().setContent(metaFile(42, true));
    run(CheckVersionNotificationEvent{.useCached = false}, 1);
    EXPECT_TRUE(loaded().newVersionAvailable);
    EXPECT_FALSE(loaded().mutedVersionAvailable);
    EXPECT_EQ(loaded().appMetaInfo->winInstallerUrl, u"https://downloads.vesparo.com/setup.exe"_s);
    EXPECT_EQ(metaFetches(), 1);

    run(SetMutedUpdateNotificationBuildNumber{.buildNumber = 42}, 1);
    EXPECT_FALSE(loaded().newVersionAvailable);
    EXPECT_TRUE(loaded().mutedVersionAvailable);
    EXPECT_EQ(metaFetches(), 1); // the re-check used the record it holds
    auto other = otherCopy();
    EXPECT_EQ(other->mutedUpdateNotificationBuildNumber(), 42);

    // Build 43 comes out, but another running copy already put it off: the check reloads the store.
    test::await(other->setMutedUpdateNotificationBuildNumber(43));
    test::await(other->reload());
    service.appMeta().setContent(metaFile(43, true));
    // Waits for the outcome instead of calling run(): the second fetch and build 43 together show
    // that the new file was taken in.
    bloc->add(CheckVersionNotificationEvent{.useCached = false});
    ASSERT_TRUE(test::waitUntil([&] { return metaFetches() == 2 && loaded().appMetaInfo->build == 43; }));
    EXPECT_FALSE(loaded().newVersionAvailable);
    EXPECT_TRUE(loaded().mutedVersionAvailable);
}

TEST_F(NotificationVersionCheckTest, UnreadableOrFailedFileKeepsTheHeldRecord)
{
    service.appMeta().setContent(metaFile(42, true));
    run(CheckVersionNotificationEvent{.useCached = false}, 1);
    // A copy, because loaded() refers to the bloc's own state, which the failing checks below
    // replace.
    const NotificationLoadedState held = loaded();

    struct Case {
        const char *name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"build as text",
         [&] { service.appMeta().setContent(R"({"build":"43","win_download_required":true})"); }},
        {"server error", [&] { service.injectFault({.path = kMetaPath, .status = 503}); }},
        {"not JSON", [&] { service.appMeta().setContent("<html>"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // A failed check gives two states, the error and then the loaded record again, so the held
        // data is back without another event.
        run(CheckVersionNotificationEvent{.useCached = false}, 2);
        ASSERT_EQ(states.size(), 2u);
        EXPECT_TRUE(std::holds_alternative<NotificationErrorState>(states[0]));
        EXPECT_EQ(std::get<NotificationLoadedState>(states[1]), held);
    }
}

} // namespace
} // namespace vesparo
