/*
 * Plays the sign-up flow through a SignupBloc against a repository held in memory, and checks the
 * resulting page state, the emitted errors and what was saved. The fake repository and the bloc
 * share one fake clock, so an answer with a wait stays out until the test moves time. Apart from a
 * check of one static function, tests begin with start(), which plants the locally stored profile
 * id, records the emitted states and sends the opening event. They then add events and wait for a
 * condition on the page. Flags and counters in the repository make its calls fail or show how
 * often they ran.
 */
#include "bloc/signup/signup_bloc.h"
#include "core/message_error.h"
#include "data/repositories/signup_repository.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace signup;

// The sign-up profiles of a service in memory. Each call waits on the fake clock for as long as the test
// says, so answers can be made to arrive in any order.
class FakeSignupRepository final : public SignupRepository {
public:
    explicit FakeSignupRepository(std::shared_ptr<test::FakeClock> clock)
        : SignupRepository(nullptr, nullptr, nullptr)
        , m_clock(std::move(clock))
    {}

    std::optional<QString> getLocalProfileId() const override { return localId; }
    QCoro::Task<> storeLocalProfileId(QString profileId) override
    {
        localId = profileId;
        co_return;
    }
    QCoro::Task<> removeLocalProfileId() override
    {
        localId.reset();
        ++removals;
        co_return;
    }
    // An id that is not in the table yields an empty payload, not nullopt, because QHash::value()
    // default-constructs what it does not find. The failure comes after the wait, so a slow
    // request can fail too.
    QCoro::Task<std::optional<SignupProfilePayload>> getSignupProfile(QString profileId) override
    {
        co_await answerDelay();
        if (failLoad)
            throw std::runtime_error("offline");
        co_return profiles.value(profileId);
    }
    QCoro::Task<std::optional<SignupProfilePayload>>
    upsertSignupProfile(SignupProfilePayload payload) override
    {
        // The counter goes up before the wait and down after it, so two saves out together would
        // leave maxRunning at 2. It is lowered before a planned failure is thrown, so failed saves
        // do not stay counted.
        ++running;
        maxRunning = std::max(maxRunning, running);
        // Records the payload as sent, before an id is given, which lets a test tell a create (no
        // id) from an update. Failed saves are listed too.
        saves.push_back(payload);
        co_await answerDelay();
        --running;
        // Each failure uses up one count: failSaves = 1 fails the next save and lets the one after
        // it through.
        if (failSaves > 0) {
            --failSaves;
            throw MessageError(u"save failed"_s);
        }
        // The number comes from the table size, so the first profile saved into an empty table
        // becomes "profile-1". A payload that brings an id replaces the profile stored under it.
        if (!payload.id)
            payload.id = u"profile-%1"_s.arg(profiles.size() + 1);
        profiles.insert(*payload.id, payload);
        co_return payload;
    }
    QCoro::Task<> sendSignupEmailVerificationCode(QString, QString) override { co_await answerDelay(); }
    QCoro::Task<> verifySignupEmail(QString code, QString, QString) override
    {
        co_await answerDelay();
        if (code != u"123456")
            throw MessageError(u"Verification failed"_s);
    }
    QCoro::Task<bool> isPhoneNumberRegistered(QString phoneNumber) override
    {
        co_await answerDelay();
        co_return registered.contains(phoneNumber);
    }
    QCoro::Task<ImportUserProfileResponse> importUserProfile(QString profileId, QString userId) override
    {
        co_await answerDelay();
        // Counted before the planned failure, so this is the number of attempts, not of successes.
        ++imports;
        if (failImport)
            throw MessageError(u"import failed"_s);
        co_return ImportUserProfileResponse{.status = u"success"_s, .userId = userId, .profileId = profileId};
    }

    // The waits of the next calls, in order; calls beyond them answer at once.
    std::deque<std::chrono::milliseconds> delays;
    std::optional<QString> localId;
    QHash<QString, SignupProfilePayload> profiles;
    QList<SignupProfilePayload> saves;
    QStringList registered;
    int failSaves = 0;
    // This flag and failImport stay in force until they are reset, unlike failSaves, which counts
    // down.
    bool failLoad = false;
    bool failImport = false;
    int removals = 0;
    int imports = 0;
    int running = 0;
    int maxRunning = 0;

private:
    // The wait is taken from the queue when a service call reaches this point, whichever method it
    // is, so waits go to calls in that order. With an empty queue or a wait of 0 the call goes on
    // without any move of the clock.
    QCoro::Task<> answerDelay()
    {
        std::chrono::milliseconds delay{0};
        if (!delays.empty()) {
            delay = delays.front();
            delays.pop_front();
        }
        if (delay.count() > 0)
            co_await m_clock->sleep(delay);
    }

    std::shared_ptr<test::FakeClock> m_clock;
};

class SignupBlocTest : public ::testing::Test {
protected:
    void start(std::optional<QString> localId = std::nullopt)
    {
        repository->localId = std::move(localId);
        // The lambda reads signedIn each time it is called, so a test that needs a signed-in user
        // sets it before start().
        bloc = SignupBloc::create<SignupBloc>(repository, clock, [this] { return signedIn; });
        // Connected before the opening event, so that states also holds what loading emits. The
        // list keeps copies, which outlast later changes of the bloc's state.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
        bloc->add(StartSignupFlowEvent{});
        ASSERT_TRUE(test::waitUntil([&] { return page() && !page()->isLoadingProfile; }));
    }

    // Null while another state, such as SignupErrorState, is current. The pointer refers into the
    // bloc's present state, so the tests fetch it anew instead of keeping it across events.
    const SignupPageState *page() const { return std::get_if<SignupPageState>(&bloc->state()); }
    // False during an error state as well, so a wait on idle() ends on a page state and page() can
    // be read after it.
    bool idle() const { return page() && !page()->savingProfile; }
    int errors() const
    {
        return int(std::count_if(states.cbegin(), states.cend(),
                                 [](const auto &s) { return std::holds_alternative<SignupErrorState>(s); }));
    }
    // Lets the queued events start, then moves the service's clock until nothing is left to save.
    void answerAll()
    {
        // Without this turn of the event loop, idle() could hold while the answers are still
        // queued and no save has begun.
        QCoreApplication::processEvents();
        // Each poll moves the clock by 50 ms, so a 300 ms answer takes six polls. Saves that take
        // turns begin their waits one after another, which is why the clock has to keep moving
        // until the page is idle.
        ASSERT_TRUE(test::waitUntil([&] {
            clock->advance(std::chrono::milliseconds(50));
            return idle();
        }));
    }

    // The repository below is built from this clock, so the clock has to be declared first:
    // members are initialised in the order of their declaration.
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<FakeSignupRepository> repository = std::make_shared<FakeSignupRepository>(clock);
    std::shared_ptr<SignupBloc> bloc;
    std::vector<SignupState> states;
    std::optional<QString> signedIn;
};

TEST_F(SignupBlocTest, TheFirstAnswerCreatesTheProfileAndTheNextOneUpdatesIt)
{
    start();
    EXPECT_EQ(*page(), SignupPageState{});
    bloc->add(AnswerQuestionAndNavigateEvent{.questionId = u"user_name"_s,
                                             .optionId = u"name_input"_s,
                                             .customValue = u"Jo Lee"_s,
                                             .nextPage = SignupPage::survey});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && page()->currentPage == SignupPage::survey; }));
    EXPECT_EQ(repository->localId, u"profile-1"_s);
    bloc->add(AnswerQuestionEvent{u"volume"_s, u"0_10"_s});
    // The save count is part of the condition because idle() alone may still be true from before,
    // with the event not yet handled.
    ASSERT_TRUE(test::waitUntil([&] { return repository->saves.size() == 2 && idle(); }));
    // The first save has no id and the service assigns one. The second has to send that id back,
    // or it would create another profile.
    EXPECT_FALSE(repository->saves[0].id);
    EXPECT_EQ(repository->saves[1].id, u"profile-1"_s);
    EXPECT_EQ(repository->saves[1].userName, u"Jo Lee"_s);
    EXPECT_EQ(page()->customValues.value(u"user_name"_s), u"Jo Lee"_s);
    EXPECT_FALSE(page()->emailVerified) << "no e-mail in the profile";
}

// Answers given while earlier saves are still out: the service that answers the first save last cannot
// roll anything back, because the saves go one after the other, each carrying all answers before it.
// What other events change meanwhile (the page, the countdown) is kept.
TEST_F(SignupBlocTest, OverlappingAnswersTakeTurnsAndKeepWhatOthersChanged)
{
    start();
    bloc->add(AnswerQuestionAndNavigateEvent{.questionId = u"user_name"_s,
                                             .optionId = u"name_input"_s,
                                             .customValue = u"Jo Lee"_s,
                                             .nextPage = SignupPage::survey});
    answerAll();
    repository->saves.clear();
    // The waits run from longest to shortest. Sent together, the third save would be answered
    // after 10 ms and the first after 300 ms, so the oldest data would arrive last.
    repository->delays = {std::chrono::milliseconds(300), std::chrono::milliseconds(100),
                          std::chrono::milliseconds(10)};
    bloc->add(AnswerQuestionEvent{u"practicing"_s, u"others"_s});
    bloc->add(AnswerQuestionEvent{u"volume"_s, u"10_50"_s});
    bloc->add(AnswerQuestionEvent{u"referrer"_s, u"google"_s});
    bloc->add(UpdateEmailVerificationCountdownEvent{30});
    bloc->add(NavigateToEmailVerificationPageEvent{});
    // The clock stands still during this wait, so the first save is still out and the checks below
    // see the state in the middle of saving.
    ASSERT_TRUE(test::waitUntil([&] { return page()->currentPage == SignupPage::emailVerification; }));
    // Every choice shows at once, before any save is answered.
    EXPECT_EQ(page()->selectedOptionIds.value(u"referrer"_s), u"google"_s);
    EXPECT_EQ(page()->practiceType, PracticeType::others);
    EXPECT_TRUE(page()->savingProfile);
    answerAll();

    EXPECT_EQ(repository->maxRunning, 1);
    ASSERT_EQ(repository->saves.size(), 3);
    EXPECT_EQ(repository->saves[1].practicing, u"others"_s);
    EXPECT_EQ(repository->saves[2].practicing, u"others"_s);
    EXPECT_EQ(repository->saves[2].volume, u"10_50"_s);
    // No firm name was typed: choosing "others" derives it from the user name given earlier.
    EXPECT_EQ(repository->saves[2].firmName, u"Jo Lee's Org"_s);
    const auto &saved = page()->profilePayload;
    EXPECT_EQ(saved.practicing, u"others"_s);
    EXPECT_EQ(saved.volume, u"10_50"_s);
    EXPECT_EQ(saved.referrer, u"google"_s);
    EXPECT_EQ(page()->currentPage, SignupPage::emailVerification);
    EXPECT_EQ(page()->emailVerificationCountdown, 30);
    EXPECT_TRUE(page()->emailVerificationCountdownStartTime.has_value());
}

TEST_F(SignupBlocTest, TheFirmNameOfOthersFollowsTheUserName)
{
    EXPECT_EQ(SignupBloc::othersFirmName(u"Jo Lee"_s), u"Jo Lee's Org"_s);
    EXPECT_EQ(SignupBloc::othersFirmName(std::nullopt), u"My's Org"_s);
    // A null string inside the optional counts like no name at all; both give "My".
    EXPECT_EQ(SignupBloc::othersFirmName(QString()), u"My's Org"_s);
}

TEST_F(SignupBlocTest, ResumesAStoredProfileOnTheFirstPage)
{
    repository->profiles.insert(u"p-9"_s, SignupProfilePayload{.id = u"p-9"_s,
                                                               .practicing = u"medical"_s,
                                                               .volume = u"50_500"_s,
                                                               .referrer = u"a friend at work"_s,
                                                               .firmName = u"Bay Clinic"_s,
                                                               .userName = u"Jo Lee"_s,
                                                               .email = u"jo@bay.test"_s});
    // The stored referrer text matches no option, so it comes back as the option "others" with the
    // text as its custom value, while "medical" and "50_500" are option ids already. The e-mail
    // counts as verified, with its code sent, because the stored profile has an address.
    start(u"p-9"_s);
    EXPECT_EQ(page()->currentPage, SignupPage::userName);
    EXPECT_EQ(page()->practiceType, PracticeType::medical);
    EXPECT_EQ(page()->selectedOptionIds, (QMap<QString, QString>{{u"practicing"_s, u"medical"_s},
                                                                 {u"volume"_s, u"50_500"_s},
                                                                 {u"referrer"_s, u"others"_s}}));
    EXPECT_EQ(page()->customValues.value(u"referrer"_s), u"a friend at work"_s);
    EXPECT_EQ(page()->customValues.value(u"firm_name"_s), u"Bay Clinic"_s);
    EXPECT_TRUE(page()->emailVerified);
    EXPECT_TRUE(page()->emailVerificationCodeSent);
}

// The profile of somebody who finished signing up here before is not the next person's.
// A profile tied to an account: the sign-up got as far as its phone sign-in. For the account's own user
// signed in, the cut-off import finishes; for nobody signed in it is over and the next person starts
// afresh; another user signed in neither sees it nor takes it from its user.
TEST_F(SignupBlocTest, AProfileThatBecameAnAccountIsImportedForItsUserAndShownToNobody)
{
    const SignupProfilePayload stored{
        .id = u"p-1"_s, .userId = u"user-7"_s, .userName = u"Jo Lee"_s, .email = u"jo@bay.test"_s};
    struct Case {
        const char *who;
        std::optional<QString> signedIn;
        bool imported;
        bool idKept;
    };
    for (const Case &c :
         {Case{"its user", u"user-7"_s, true, false}, Case{"nobody", std::nullopt, false, false},
          Case{"another user", u"user-8"_s, false, true}}) {
        SCOPED_TRACE(c.who);
        // The rows share one repository, so each puts the profile back and resets the import
        // count. start() plants the local id again, which the row before may have removed.
        repository->profiles.insert(u"p-1"_s, stored);
        repository->imports = 0;
        signedIn = c.signedIn;
        start(u"p-1"_s);
        ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
        EXPECT_EQ(repository->imports, c.imported ? 1 : 0);
        EXPECT_EQ(page()->importUserProfileResponse.has_value(), c.imported);
        EXPECT_EQ(repository->localId.has_value(), c.idKept);
        // A response missing is already a failure above; the other rows still run.
        if (c.imported && page()->importUserProfileResponse) {
            EXPECT_EQ(page()->importUserProfileResponse->profileId, u"p-1"_s);
            EXPECT_EQ(page()->importUserProfileResponse->userId, u"user-7"_s);
        } else if (!c.imported) {
            EXPECT_EQ(page()->profilePayload, SignupProfilePayload{}) << "nothing of it shown";
            EXPECT_FALSE(page()->emailVerified);
        }
        bloc->close();
    }
}

TEST_F(SignupBlocTest, AnImportThatFailsAgainKeepsTheIdForTheNextStart)
{
    repository->profiles.insert(u"p-1"_s, SignupProfilePayload{.id = u"p-1"_s, .userId = u"user-7"_s});
    repository->failImport = true;
    signedIn = u"user-7"_s;
    start(u"p-1"_s);
    // Waits for the error and for the page state after it: while the error is current, page() is
    // null and idle() is false.
    ASSERT_TRUE(test::waitUntil([&] { return errors() == 1 && idle(); }));
    EXPECT_FALSE(page()->importUserProfileResponse);
    EXPECT_EQ(repository->localId, u"p-1"_s);
}

// What a page held typed and unsent comes back when the page is built again, and nothing is saved.
TEST_F(SignupBlocTest, AnUnsentAnswerIsKeptInTheStateOnly)
{
    start();
    bloc->add(KeepUnsentAnswerEvent{u"referrer"_s, u"others"_s, u"A colleague"_s});
    ASSERT_TRUE(
        test::waitUntil([&] { return page()->customValues.value(u"referrer"_s) == u"A colleague"_s; }));
    EXPECT_EQ(page()->selectedOptionIds.value(u"referrer"_s), u"others"_s);
    // Without an option id just the text is kept, and selectedOptionIds gets no entry for the
    // question.
    bloc->add(KeepUnsentAnswerEvent{u"email"_s, std::nullopt, u"jo@bay.test"_s});
    ASSERT_TRUE(test::waitUntil([&] { return page()->customValues.value(u"email"_s) == u"jo@bay.test"_s; }));
    EXPECT_FALSE(page()->selectedOptionIds.contains(u"email"_s));
    EXPECT_TRUE(repository->saves.isEmpty());
}

TEST_F(SignupBlocTest, AProfileThatCannotBeReadStartsFreshSilentlyAndKeepsItsId)
{
    repository->failLoad = true;
    start(u"p-2"_s);
    EXPECT_EQ(*page(), SignupPageState{});
    // The failed read is not reported, and the id stays stored, so a later start can look for the
    // profile again.
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(repository->localId, u"p-2"_s);
}

TEST_F(SignupBlocTest, AFailedSaveReportsOnceAndKeepsThePageAndTheAnswer)
{
    start();
    repository->failSaves = 1;
    bloc->add(AnswerQuestionAndNavigateEvent{.questionId = u"firm_name"_s,
                                             .optionId = u"firm_input"_s,
                                             .customValue = u"Bay Clinic"_s,
                                             .nextPage = SignupPage::emailVerification});
    ASSERT_TRUE(test::waitUntil([&] { return errors() == 1 && idle(); }));
    // The error is the last state but one: a page state follows it, so the flow can go on from the
    // page it was on.
    EXPECT_TRUE(std::holds_alternative<SignupErrorState>(states[states.size() - 2]));
    // The move to nextPage depends on the save, so the page stays where it was. The answer itself
    // is kept in the payload and need not be typed again.
    EXPECT_EQ(page()->currentPage, SignupPage::userName);
    EXPECT_EQ(page()->profilePayload.firmName, u"Bay Clinic"_s);
    EXPECT_FALSE(repository->localId);
}

TEST_F(SignupBlocTest, BackGoesToTheStepBefore)
{
    start();
    // Uses EXPECT_TRUE because a failing ASSERT_TRUE returns without a value, and this lambda has
    // to return the page it lands on.
    const auto backFrom = [&](SignupPage from, const QString &practicing) {
        bloc->add(AnswerQuestionEvent{u"practicing"_s, practicing});
        EXPECT_TRUE(test::waitUntil([&] { return idle(); }));
        bloc->add(from == SignupPage::emailVerification ? SignupEvent(NavigateToEmailVerificationPageEvent{})
                                                        : SignupEvent(NavigateToCongratulationsPageEvent{}));
        EXPECT_TRUE(test::waitUntil([&] { return page()->currentPage == from; }));
        bloc->add(NavigateToPreviousPageEvent{});
        EXPECT_TRUE(test::waitUntil([&] { return page()->currentPage != from; }));
        return page()->currentPage;
    };
    EXPECT_EQ(backFrom(SignupPage::emailVerification, u"legal"_s), SignupPage::firmName);
    // With "others" the firm name is derived and not asked for, so the step back goes past the
    // firmName page to the survey.
    EXPECT_EQ(backFrom(SignupPage::emailVerification, u"others"_s), SignupPage::survey);
    EXPECT_EQ(backFrom(SignupPage::congratulations, u"others"_s), SignupPage::mobileVerification);
}

TEST_F(SignupBlocTest, TheCountdownRestartsOnlyAtThirty)
{
    start();
    bloc->add(UpdateEmailVerificationCountdownEvent{30});
    ASSERT_TRUE(test::waitUntil([&] { return page()->emailVerificationCountdown == 30; }));
    const auto started = page()->emailVerificationCountdownStartTime;
    ASSERT_TRUE(started);
    // Moves time on so that a start time set anew at 29 would differ from the first one.
    clock->advance(std::chrono::seconds(1));
    bloc->add(UpdateEmailVerificationCountdownEvent{29});
    ASSERT_TRUE(test::waitUntil([&] { return page()->emailVerificationCountdown == 29; }));
    EXPECT_EQ(page()->emailVerificationCountdownStartTime, started);
    bloc->add(UpdateEmailVerificationCountdownEvent{30});
    ASSERT_TRUE(test::waitUntil([&] { return page()->emailVerificationCountdown == 30; }));
    EXPECT_EQ(page()->emailVerificationCountdownStartTime, clock->now());
}

TEST_F(SignupBlocTest, AWrongCodeMustBeAskedForAgainAndTheRightOneSavesTheAddress)
{
    start();
    // No question has been answered yet, so sending the code has to create a profile first. It
    // also starts the countdown at 30 and keeps the address as the typed value.
    bloc->add(SendSignupEmailVerificationCodeEvent{u"jo@bay.test"_s});
    ASSERT_TRUE(test::waitUntil([&] { return page()->emailVerificationCodeSent && !page()->sendingCode; }));
    EXPECT_EQ(repository->localId, u"profile-1"_s) << "the profile was made for the code";
    EXPECT_EQ(page()->emailVerificationCountdown, 30);
    EXPECT_EQ(page()->customValues.value(u"email"_s), u"jo@bay.test"_s);
    bloc->add(VerifySignupEmailEvent{u"jo@bay.test"_s, u"000000"_s});
    ASSERT_TRUE(test::waitUntil([&] { return errors() == 1 && !page()->verifyingEmail; }));
    // A wrong code takes back the mark that a code was sent, besides reporting the error.
    EXPECT_FALSE(page()->emailVerificationCodeSent);
    EXPECT_FALSE(page()->emailVerified);
    bloc->add(VerifySignupEmailEvent{u"jo@bay.test"_s, u"123456"_s});
    ASSERT_TRUE(test::waitUntil([&] { return page()->emailVerified && idle(); }));
    EXPECT_EQ(page()->profilePayload.email, u"jo@bay.test"_s);
    // Looks at the service's copy as well as the page, since verifying has to save the address and
    // not just show it.
    EXPECT_EQ(repository->profiles.value(u"profile-1"_s).email, u"jo@bay.test"_s);
    EXPECT_EQ(VerifySignupEmailEvent({u"jo@bay.test"_s, u"123456"_s}).toString(),
              u"VerifySignupEmailEvent(email: jo@bay.test, code: ***)"_s);
}

TEST_F(SignupBlocTest, TheMobileNumberImportsTheProfileAndForgetsItsIdHere)
{
    start();
    // Creates profile-1 first, so that the mobile number is added to a profile that already exists
    // and can be imported.
    bloc->add(AnswerQuestionEvent{u"practicing"_s, u"legal"_s});
    answerAll();
    bloc->add(UpdateMobileNumberInProfileEvent{u"+15550100"_s, u"user-9"_s});
    ASSERT_TRUE(test::waitUntil([&] { return page()->importUserProfileResponse.has_value() && idle(); }));
    EXPECT_EQ(page()->profilePayload.userId, u"user-9"_s);
    EXPECT_EQ(page()->profilePayload.mobile, u"+15550100"_s);
    EXPECT_EQ(repository->profiles.value(u"profile-1"_s).mobile, u"+15550100"_s);
    EXPECT_FALSE(repository->localId);
}

TEST_F(SignupBlocTest, AFailedImportEndsTheSavingWithoutAnImportAnswer)
{
    start();
    bloc->add(AnswerQuestionEvent{u"practicing"_s, u"legal"_s});
    answerAll();
    // Set after the first answer is saved, so the error counted below belongs to the mobile number
    // step. The saving flag has to end all the same, which idle() checks.
    repository->failImport = true;
    bloc->add(UpdateMobileNumberInProfileEvent{u"+15550100"_s, u"user-9"_s});
    ASSERT_TRUE(test::waitUntil([&] { return errors() == 1 && idle(); }));
    EXPECT_FALSE(page()->importUserProfileResponse);
    EXPECT_EQ(repository->localId, u"profile-1"_s) << "kept for another try";
}

TEST_F(SignupBlocTest, ARegisteredNumberIsNeitherSavedNorImported)
{
    start();
    bloc->add(AnswerQuestionEvent{u"practicing"_s, u"legal"_s});
    answerAll();
    const auto savesBefore = repository->saves.size();
    repository->registered << u"+15550101"_s;
    bloc->add(UpdateMobileNumberInProfileEvent{u"+15550101"_s, u"user-2"_s});
    ASSERT_TRUE(test::waitUntil([&] { return page()->isExistingPhoneNumber && idle(); }));
    EXPECT_EQ(repository->saves.size(), savesBefore);
    EXPECT_EQ(repository->imports, 0);
    // A registered number ends this sign-up: the id is forgotten though nothing was imported,
    // whereas a failed import keeps it.
    EXPECT_FALSE(repository->localId);
}

} // namespace
} // namespace vesparo
