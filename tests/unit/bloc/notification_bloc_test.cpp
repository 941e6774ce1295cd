/*
 * Drives the notification bloc with events and checks the states it emits, with an in-memory
 * repository standing in for the published file, the muted build and the invitations. A test sets
 * the fake's public fields, sends an event, then compares the recorded states and the fake's
 * counters. Version checks go through Harness::run, which waits until the bloc is idle; the
 * invitation tests use runUntil, which waits for a number of new states. The recorded states, the
 * fake and the installed build belong to one Harness, so a new Harness starts with nothing held.
 * Build number parsing and the conversion of an invitation response are checked without a bloc.
 */
#include "bloc/notification/notification_bloc.h"
#include "core/message_error.h"
#include "data/repositories/notification_repository.h"
#include "domain/entities/invitation/invitation_entity.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The published file and the muted build, in memory.
class FakeNotificationRepository final : public NotificationRepository {
public:
    // The base gets four null dependencies, so a base method that uses one of them needs an
    // override here before a test may reach it.
    FakeNotificationRepository()
        : NotificationRepository(nullptr, nullptr, nullptr, nullptr)
    {}

    QCoro::Task<AppMetaInfo> fetchLatestAppMetaInfo() override
    {
        // Counted before the throw below, so a failed fetch counts as an attempt too. The
        // exception is kept in the task and reaches the bloc when it awaits the result.
        ++fetches;
        if (!published)
            throw std::runtime_error("no network");
        co_return *published;
    }
    QCoro::Task<qint64> getLatestMutedBuildNumber() override { co_return muted; }
    QCoro::Task<> setMutedUpdateNotificationBuildNumber(qint64 buildNumber) override
    {
        muted = buildNumber;
        co_return;
    }
    QCoro::Task<PendingInvitations> getInvitations() override
    {
        // Counted even with nobody signed in, so a count of 0 proves that no load was tried.
        ++loads;
        co_return signedIn ? pending : PendingInvitations{};
    }
    QCoro::Task<bool> respondToInvitation(bool accept, QString invitationId) override
    {
        // Returns before the answer is recorded: with nobody signed in, answers stays empty and
        // the caller learns of it by the false result, not by an exception.
        if (!signedIn)
            co_return false;
        // The caller does not say which kind of invitation it answers, so the id is removed from
        // all three lists. The next getInvitations then returns what is left. An id found in none
        // of them is still recorded and still gives true.
        answers << std::pair(invitationId, accept);
        for (auto *list : {&pending.groups, &pending.organizations, &pending.cases})
            list->removeIf([&](const InvitationEntity &e) { return e.invitationId == invitationId; });
        co_return true;
    }

    PendingInvitations pending;
    bool signedIn = true;
    // Holds the id first and the answer second, the reverse of the parameter order of
    // respondToInvitation.
    QList<std::pair<QString, bool>> answers;
    int loads = 0;
    // Empty means that a fetch throws, which is the state a new fake starts in.
    std::optional<AppMetaInfo> published;
    // The value 0 stands for nothing muted.
    qint64 muted = 0;
    int fetches = 0;
};

// Equal arguments give equal records, so a test can compare a whole AppMetaInfo with a second
// call. Build 42 gives the version "2.0.42".
AppMetaInfo meta(qint64 build, bool downloadRequired)
{
    AppMetaInfo m;
    m.version = u"2.0.%1"_s.arg(build);
    m.build = build;
    m.winDownloadRequired = downloadRequired;
    m.winInstallerUrl = u"https://downloads.vesparo.com/setup-%1.exe"_s.arg(build);
    return m;
}

struct Harness {
    explicit Harness(QString installed = u"40"_s)
        : installedBuild(std::move(installed))
    {
        // This callback and the handler below capture this, so a Harness must stay where it was
        // constructed. The bloc is created in the body, after the repository and the installed
        // build have their values.
        bloc = Bloc<NotificationEvent, NotificationState>::create<NotificationBloc>(
            repository, [this] { return installedBuild; });
        // The handler runs directly on the signal and copies the state at that moment, so
        // short-lived states such as loading are kept as well.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }

    // Adds the event and lets the holder finish everything it queues.
    void run(NotificationEvent event)
    {
        // The difference taken after the wait includes states from follow-up events that the bloc
        // queued itself, not just those of the event passed in.
        const auto before = states.size();
        bloc->add(std::move(event));
        EXPECT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
        settled = states.size() - before;
    }

    // Null when the current state is another alternative. The pointer refers to the bloc's own
    // state, so a test that needs the value after a further event must copy it.
    const NotificationLoadedState *loaded() const
    {
        return std::get_if<NotificationLoadedState>(&bloc->state());
    }

    std::shared_ptr<FakeNotificationRepository> repository = std::make_shared<FakeNotificationRepository>();
    QString installedBuild;
    std::shared_ptr<NotificationBloc> bloc;
    std::vector<NotificationState> states;
    size_t settled = 0;
};

TEST(NotificationBloc, VersionRule)
{
    // The rows fit two rules. A new version needs a required download and a published build above
    // both the installed and the muted one. A muted version needs a muted build above the
    // installed one. With 40 installed, 43 published and 42 muted both hold; with 44 installed, 45
    // published and 42 muted just the first does.
    struct Case {
        const char *name;
        QString installed;
        qint64 published;
        bool downloadRequired;
        qint64 muted;
        bool newVersion;
        bool mutedVersion;
    };
    const Case cases[] = {
        {"newer build, download required, nothing muted", u"40"_s, 42, true, 0, true, false},
        {"same build as installed", u"42"_s, 42, true, 0, false, false},
        {"newer build without download", u"40"_s, 42, false, 0, false, false},
        {"the published build is the muted one", u"40"_s, 42, true, 42, false, true},
        {"a build above the muted one", u"40"_s, 43, true, 42, true, true},
        {"muted build installed", u"42"_s, 42, true, 42, false, false},
        {"installed above the muted build", u"44"_s, 45, true, 42, true, false},
        {"installed build not a number", u"1.0.0"_s, 1, true, 0, true, false},
        {"installed build empty, nothing published", u""_s, 0, true, 0, false, false},
        {"installed build with blanks", u" 41 "_s, 42, true, 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.installed);
        h.repository->published = meta(c.published, c.downloadRequired);
        h.repository->muted = c.muted;
        h.run(CheckVersionNotificationEvent{.useCached = false});
        ASSERT_TRUE(h.loaded());
        EXPECT_EQ(h.loaded()->newVersionAvailable, c.newVersion);
        EXPECT_EQ(h.loaded()->mutedVersionAvailable, c.mutedVersion);
        EXPECT_EQ(h.loaded()->appMetaInfo, meta(c.published, c.downloadRequired));
        // A version check leaves the invitation half of the state at its defaults.
        EXPECT_TRUE(h.loaded()->groups.isEmpty() && h.loaded()->organizations.isEmpty() &&
                    h.loaded()->cases.isEmpty());
        EXPECT_FALSE(h.loaded()->loading || h.loaded()->shouldPopInvitationWindow ||
                     h.loaded()->acceptInvitationSuccess || h.loaded()->declineInvitationSuccess);
    }
}

TEST(NotificationBloc, CachedCheckUsesTheHeldRecordAndNeedsOne)
{
    Harness h;
    h.repository->published = meta(42, true);

    // Nothing fetched yet: a cached check neither fetches nor emits.
    h.run(CheckVersionNotificationEvent{.useCached = true});
    EXPECT_EQ(h.repository->fetches, 0);
    EXPECT_TRUE(h.states.empty());
    EXPECT_TRUE(std::holds_alternative<NotificationInitial>(h.bloc->state()));

    h.run(CheckVersionNotificationEvent{.useCached = false});
    EXPECT_EQ(h.repository->fetches, 1);
    ASSERT_TRUE(h.loaded());
    EXPECT_TRUE(h.loaded()->newVersionAvailable);

    // A newer file is published, but a cached check keeps to the record it holds.
    h.repository->published = meta(50, true);
    // Muting 42 shows that the flags are worked out anew while the record stays: 42 is now muted,
    // so the flag drops, whereas a fetched 50 would have kept it true.
    h.repository->muted = 42;
    h.run(CheckVersionNotificationEvent{.useCached = true});
    EXPECT_EQ(h.repository->fetches, 1);
    EXPECT_EQ(h.loaded()->appMetaInfo->build, 42);
    EXPECT_FALSE(h.loaded()->newVersionAvailable);

    // Sign-out forgets the flags but keeps the record for the next cached check.
    h.run(ClearNotificationsEvent{});
    EXPECT_TRUE(std::holds_alternative<NotificationInitial>(h.bloc->state()));
    // With the mute lifted, the held build 42 is again above the installed 40 and counts as new.
    h.repository->muted = 0;
    h.run(CheckVersionNotificationEvent{.useCached = true});
    ASSERT_TRUE(h.loaded());
    EXPECT_EQ(h.loaded()->appMetaInfo->build, 42);
    EXPECT_TRUE(h.loaded()->newVersionAvailable);
    EXPECT_EQ(h.repository->fetches, 1);
}

TEST(NotificationBloc, LaterMutesTheBuildAndRechecksWithoutFetching)
{
    Harness h;
    h.repository->published = meta(42, true);
    h.run(CheckVersionNotificationEvent{.useCached = false});
    // Without a new version at this point, the false flag after muting would prove nothing.
    ASSERT_TRUE(h.loaded() && h.loaded()->newVersionAvailable);

    h.run(SetMutedUpdateNotificationBuildNumber{.buildNumber = 42});
    EXPECT_EQ(h.repository->muted, 42);
    EXPECT_EQ(h.repository->fetches, 1);
    EXPECT_EQ(h.settled, 1u); // only the re-check's state
    ASSERT_TRUE(h.loaded());
    EXPECT_FALSE(h.loaded()->newVersionAvailable);
    EXPECT_TRUE(h.loaded()->mutedVersionAvailable);
}

TEST(NotificationBloc, FailedFetchEmitsTheErrorThenWhatIsHeld)
{
    Harness h;
    h.run(CheckVersionNotificationEvent{.useCached = false}); // no network at start
    ASSERT_EQ(h.states.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<NotificationErrorState>(h.states[0]));
    // Nothing was ever fetched, so what is held equals a default loaded state.
    EXPECT_EQ(std::get<NotificationLoadedState>(h.states[1]), NotificationLoadedState{});

    h.repository->published = meta(42, true);
    h.run(CheckVersionNotificationEvent{.useCached = false});
    // A copy, because the pointer from loaded() would not keep the old value through the next
    // check.
    const NotificationLoadedState before = *h.loaded();

    h.repository->published.reset();
    h.states.clear();
    h.run(CheckVersionNotificationEvent{.useCached = false});
    ASSERT_EQ(h.states.size(), 2u);
    const auto *error = std::get_if<NotificationErrorState>(&h.states[0]);
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error->error), std::runtime_error);
    EXPECT_EQ(std::get<NotificationLoadedState>(h.states[1]), before); // record and flags kept
}

TEST(NotificationBloc, InstalledBuildNumberParsing)
{
    EXPECT_EQ(NotificationBloc::parseBuildNumber(u"412"_s), 412);
    // Parsing is decimal and takes the whole text or nothing: this gives 0, not 26, and the next
    // one gives neither 1 nor 7.
    EXPECT_EQ(NotificationBloc::parseBuildNumber(u"0x1A"_s), 0);
    EXPECT_EQ(NotificationBloc::parseBuildNumber(u"1.0.0+7"_s), 0);
    EXPECT_EQ(NotificationBloc::parseBuildNumber(QString()), 0);
}

// The two ids differ on purpose in the tests: an answer goes by the first, joining an organization
// by the second.
InvitationEntity invitation(const QString &invitationId, const QString &id, const QString &name)
{
    return {invitationId, id, name, QDateTime(QDate(2026, 2, 1), QTime(9, 0))};
}

// Adds the event and waits until the holder has emitted `count` more states.
bool runUntil(Harness &h, NotificationEvent event, size_t count)
{
    // Returns as soon as the count is reached, so further states may still follow. It leaves
    // Harness::settled untouched.
    const auto before = h.states.size();
    h.bloc->add(std::move(event));
    return test::waitUntil([&] { return h.states.size() >= before + count; });
}

TEST(NotificationBloc, ALoadAsksForTheWindowWhenForcedOrWhenSomethingIsPending)
{
    Harness h;
    ASSERT_TRUE(runUntil(h, LoadInvitationNotificationsEvent{.force = false}, 2));
    EXPECT_TRUE(std::get<NotificationLoadedState>(h.states[0]).loading);
    EXPECT_FALSE(h.loaded()->shouldPopInvitationWindow);
    ASSERT_TRUE(runUntil(h, LoadInvitationNotificationsEvent{.force = true}, 2));
    EXPECT_TRUE(h.loaded()->shouldPopInvitationWindow);

    h.repository->pending.cases = {invitation(u"i-1"_s, u"case-1"_s, u"Ana Ruiz"_s)};
    ASSERT_TRUE(runUntil(h, LoadInvitationNotificationsEvent{.force = false}, 2));
    EXPECT_TRUE(h.loaded()->shouldPopInvitationWindow);
    EXPECT_EQ(h.loaded()->invitationCount(), 1);
}

TEST(NotificationBloc, AnsweringOneOfTwoAnnouncesItThenLoadsTheRest)
{
    Harness h;
    h.repository->pending.groups = {invitation(u"i-g"_s, u"group-1"_s, u"Paralegals"_s)};
    h.repository->pending.organizations = {invitation(u"i-o"_s, u"org-1"_s, u"Lee LLP"_s)};
    ASSERT_TRUE(runUntil(h, LoadInvitationNotificationsEvent{.force = false}, 2));
    h.states.clear();
    ASSERT_TRUE(runUntil(h, RespondToInvitationEvent{u"i-g"_s, false}, 4));
    // Throws when the index is past the end or the state there is not a loaded one, which fails
    // the test.
    const auto at = [&](size_t i) { return std::get<NotificationLoadedState>(h.states.at(i)); };
    EXPECT_TRUE(at(0).loading);
    EXPECT_TRUE(at(1).declineInvitationSuccess);
    EXPECT_FALSE(at(1).acceptInvitationSuccess);
    EXPECT_EQ(at(1).invitationCount(), 2) << "the lists held before the answer";
    EXPECT_TRUE(at(2).loading);
    EXPECT_EQ(at(3).invitationCount(), 1);
    EXPECT_TRUE(at(3).shouldPopInvitationWindow);
    EXPECT_FALSE(at(3).declineInvitationSuccess);
    EXPECT_EQ(h.repository->answers, (QList<std::pair<QString, bool>>{{u"i-g"_s, false}}));
}

// With nobody signed in nothing is answered, so nothing may be announced as accepted.
TEST(NotificationBloc, AnAnswerWithNobodySignedInRaisesNoSuccess)
{
    Harness h;
    h.repository->signedIn = false;
    ASSERT_TRUE(runUntil(h, RespondToInvitationEvent{u"i-1"_s, true}, 2));
    EXPECT_TRUE(std::get<NotificationLoadedState>(h.states[0]).loading);
    EXPECT_EQ(*h.loaded(), NotificationLoadedState{});
    test::processEventsFor(std::chrono::milliseconds(50)); // nothing more may follow
    EXPECT_EQ(h.states.size(), 2u);
    EXPECT_EQ(h.repository->loads, 0) << "no reload after an answer that was not sent";
}

TEST(NotificationBloc, JoiningAnOrganizationByIdAnswersItsInvitation)
{
    Harness h;
    h.repository->pending.organizations = {invitation(u"i-a"_s, u"org-a"_s, u"Alpha"_s),
                                           invitation(u"i-b"_s, u"org-b"_s, u"Beta"_s)};
    // No load event came before, so the bloc has to look up the pending invitations itself to get
    // from "org-b" to "i-b".
    ASSERT_TRUE(runUntil(h, AcceptOrganizationInvitationById{u"org-b"_s}, 2));
    EXPECT_EQ(h.repository->answers, (QList<std::pair<QString, bool>>{{u"i-b"_s, true}}));
    ASSERT_TRUE(h.loaded());
    EXPECT_TRUE(h.loaded()->acceptInvitationSuccess);
    EXPECT_FALSE(h.loaded()->shouldPopInvitationWindow);
    EXPECT_EQ(h.loaded()->organizations.size(), 1);

    h.states.clear();
    // No invitation matches this id. The error comes second of the three states and a loaded state
    // follows it.
    ASSERT_TRUE(runUntil(h, AcceptOrganizationInvitationById{u"org-z"_s}, 3));
    const auto *error = std::get_if<NotificationErrorState>(&h.states[1]);
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error->error);
    } catch (const MessageError &e) {
        EXPECT_EQ(e.text(), u"Unable to join the organization."_s);
    } catch (...) {
        ADD_FAILURE() << "not the joining text";
    }
    EXPECT_FALSE(h.loaded()->acceptInvitationSuccess);
}

TEST(InvitationEntity, MissingExpiryIsTheEpochAndAnUnreadableOneFails)
{
    InvitationResponse r;
    r.invitationId = u"inv-1"_s;
    const auto entity = InvitationEntity::fromResponse(r);
    // A missing expiry becomes second 0 of the epoch instead of an invalid date.
    EXPECT_EQ(entity.dateExpired.toSecsSinceEpoch(), 0);
    EXPECT_EQ(entity.id, QString());
    r.dateExpired = u"2025-03-05T10:00:00Z"_s;
    EXPECT_EQ(InvitationEntity::fromResponse(r).dateExpired,
              QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
    r.dateExpired = u"next week"_s;
    EXPECT_THROW(InvitationEntity::fromResponse(r), std::invalid_argument);
}

} // namespace
} // namespace vesparo
