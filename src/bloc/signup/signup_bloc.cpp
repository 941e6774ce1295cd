/*
 * Drives the sign-up wizard: it holds the page state, saves answers to a profile, verifies the
 * email and finally imports the profile into an account. The start event must come first, since
 * other events are ignored until a page state exists. Events run concurrently, so handlers that
 * save first show their change, then wait for m_profileTurn and build their payload from the page
 * as it is by then. m_pendingSaves counts the work under way, and update and fail copy it into the
 * state as savingProfile. The locally stored profile id lets a later start resume the same
 * profile.
 */
#include "bloc/signup/signup_bloc.h"

#include "core/clock.h"
#include "core/email_validator.h"
#include "core/handled.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/text_form.h"
#include "data/repositories/signup_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

QString VerifySignupEmailEvent::toString() const
{
    return textForm(u"VerifySignupEmailEvent", {{u"email", email}, {u"code", masked(code)}});
}

namespace {

const QString kUserName = u"user_name"_s;
const QString kPracticing = u"practicing"_s;
const QString kReferrer = u"referrer"_s;
const QString kVolume = u"volume"_s;
const QString kFirmName = u"firm_name"_s;
const QString kEmail = u"email"_s;
const QString kOthers = u"others"_s;

// The referrer options of the survey; any other stored referrer is text typed under "others".
bool isReferrerOption(const QString &value)
{
    // The match is exact and case-sensitive, so "Google" would count as typed text.
    return value == u"google" || value == u"chatgpt" || value == u"word_of_mouth" || value == u"linkedin" ||
           value == kOthers;
}

// Even an empty text becomes a value here, not an absence. It also gives both branches of the
// referrer choice the same type.
std::optional<QString> present(const QString &text) { return text; }

// One profile field per question; an absent typed text clears it.
SignupProfilePayload mapAnswer(const SignupProfilePayload &payload, const QString &questionId,
                               const QString &optionId, const std::optional<QString> &typed)
{
    // A question id that matches no branch leaves the changes empty, and the copy equals the
    // payload. For the referrer, "google" is stored as is, while "others" stores the typed text:
    // "others" with "a colleague" stores "a colleague".
    SignupProfilePayload::Changes changes;
    if (questionId == kUserName)
        changes.userName = typed;
    else if (questionId == kPracticing)
        changes.practicing = present(optionId);
    else if (questionId == kReferrer)
        changes.referrer = optionId == kOthers ? typed : present(optionId);
    else if (questionId == kVolume)
        changes.volume = present(optionId);
    else if (questionId == kFirmName)
        changes.firmName = typed;
    else if (questionId == kEmail)
        changes.email = typed;
    else if (questionId == u"case_first_name")
        changes.caseFirstName = typed;
    else if (questionId == u"case_last_name")
        changes.caseLastName = typed;
    return payload.copyWith(changes);
}

// The practice type that an answer leaves; `current` unless it answers the background question.
std::optional<PracticeType> practiceAfter(const QString &questionId, const QString &optionId,
                                          std::optional<PracticeType> current)
{
    if (questionId != kPracticing)
        return current;
    // An option that names no practice type keeps the current one instead of clearing it.
    if (const auto type = practiceTypeFromName(optionId))
        return type;
    return current;
}

} // namespace

// A null clock is replaced by the system clock. The signed-in lookup may be left empty, and
// startSignupFlow then treats it as nobody being signed in.
SignupBloc::SignupBloc(std::shared_ptr<SignupRepository> repository, std::shared_ptr<Clock> clock,
                       SignedInUser signedInUser)
    : Bloc(u"SignupBloc"_s, SignupInitialState{}, EventOrder::Concurrent)
    , m_repository(std::move(repository))
    , m_clock(clock ? std::move(clock) : Clock::system())
    , m_signedInUser(std::move(signedInUser))
{}

SignupBloc::~SignupBloc() = default;

QString SignupBloc::othersFirmName(const std::optional<QString> &userName)
{
    // An absent and an empty name are treated alike. The name "Sam" gives "Sam's Org".
    const QString name = userName && !userName->isEmpty() ? *userName : u"My"_s;
    return name + u"'s Org"_s;
}

QCoro::Task<> SignupBloc::onEvent(SignupEvent event)
{
    // Everything but the start acts on a page state only.
    if (!std::holds_alternative<StartSignupFlowEvent>(event) && !m_page)
        co_return;
    // std::visit needs one return type from all handlers, so the synchronous ones do their work at
    // once and return a finished task.
    const auto navigate = [this](SignupPage page) {
        navigateTo(page);
        return handled();
    };
    const auto handlers = Overloaded{
        [this](StartSignupFlowEvent) { return startSignupFlow(); },
        [this](AnswerQuestionEvent e) { return answerQuestion(std::move(e)); },
        [this](AnswerQuestionAndNavigateEvent e) { return answerQuestionAndNavigate(std::move(e)); },
        [this](NavigateToPreviousPageEvent) {
            navigateToPreviousPage();
            return handled();
        },
        [&](NavigateToFirmNamePageEvent) { return navigate(SignupPage::firmName); },
        [&](NavigateToEmailVerificationPageEvent) { return navigate(SignupPage::emailVerification); },
        [&](NavigateToMobileVerificationPageEvent) { return navigate(SignupPage::mobileVerification); },
        [&](NavigateToCongratulationsPageEvent) { return navigate(SignupPage::congratulations); },
        [this](SendSignupEmailVerificationCodeEvent e) { return sendEmailVerificationCode(std::move(e)); },
        [this](VerifySignupEmailEvent e) { return verifyEmail(std::move(e)); },
        [this](UpdateEmailVerificationCountdownEvent e) {
            updateCountdown(e.secondsLeft);
            return handled();
        },
        [this](UpdateMobileNumberInProfileEvent e) { return updateMobileNumber(std::move(e)); },
        [this](const KeepUnsentAnswerEvent &e) {
            keepUnsentAnswer(e);
            return handled();
        },
    };
    // The handlers and the event live in this coroutine's frame, which lasts until the task has
    // been awaited. Handlers that suspend take their event by value.
    QCoro::Task<> handling = std::visit(handlers, std::move(event));
    co_await std::move(handling);
}

void SignupBloc::update(const Change &change)
{
    if (!m_page)
        return;
    // The change is made on a copy and stored before the emission, so a listener that reacts at
    // once meets the new page.
    SignupPageState next = *m_page;
    change(next);
    // This is set after the change, so the counter decides the flag whatever the change did.
    // Callers therefore adjust m_pendingSaves before they call update.
    next.savingProfile = m_pendingSaves > 0;
    m_page = next;
    emit(std::move(next));
}

void SignupBloc::fail(std::exception_ptr error, const SignupProfilePayload &payload,
                      std::optional<PracticeType> practiceType, const Change &restore)
{
    // The payload is copied into the error state before m_page is replaced, because some callers
    // pass a reference into m_page itself.
    emit(SignupErrorState{std::move(error), payload, practiceType});
    // The page state follows at once, even when it equals the one before the error.
    if (m_page) {
        SignupPageState next = *m_page;
        // Callers use restore to put back what the failed step had altered, such as a busy flag.
        restore(next);
        next.savingProfile = m_pendingSaves > 0;
        m_page = next;
        emit(std::move(next));
    }
}

QCoro::Task<SignupProfilePayload> SignupBloc::saveProfile(SignupProfilePayload payload)
{
    const bool isNew = !payload.id;
    auto saved = co_await m_repository->upsertSignupProfile(payload);
    // The id is stored locally when the profile is first created; later saves already carry it.
    if (isNew && saved && saved->id)
        co_await m_repository->storeLocalProfileId(*saved->id);
    if (saved)
        co_return *saved;
    // When the service answers without a profile, the payload goes back as it was sent, so the
    // result can still lack an id.
    co_return payload;
}

QCoro::Task<QString> SignupBloc::ensureProfileId()
{
    // Requires a page and the profile turn. Without the turn, two steps could both find no id and
    // each create a profile.
    if (m_page->profilePayload.id) {
        const QString id = *m_page->profilePayload.id;
        co_return id;
    }
    // Every answer creates the profile, but a first save that failed leaves none: make it now rather than
    // refuse the step.
    const SignupProfilePayload saved = co_await saveProfile(m_page->profilePayload);
    // The callers catch this and show it as an error state.
    if (!saved.id)
        throw MessageError(u"Your answers could not be saved. Please try again."_s);
    update([&](SignupPageState &s) { s.profilePayload = saved; });
    const QString id = *saved.id;
    co_return id;
}

QCoro::Task<> SignupBloc::startSignupFlow()
{
    if (m_page)
        co_return; // started already
    const auto localId = m_repository->getLocalProfileId();
    // The page is set before the first wait, so a second start returns at once and other events
    // are accepted from here on.
    m_page = SignupPageState{};
    if (!localId) {
        emit(*m_page);
        co_return;
    }
    // Answers given while the stored profile loads wait for it, and win over what it holds.
    update([](SignupPageState &s) { s.isLoadingProfile = true; });
    // Holding the turn during the load keeps an early answer from being saved without the stored
    // id, which would create a second profile.
    auto turn = co_await m_profileTurn.lock();
    if (isClosed())
        co_return;
    try {
        const auto profile = co_await m_repository->getSignupProfile(*localId);
        if (profile && profile->userId && !profile->userId->isEmpty()) {
            // A user id on the stored profile ties it to an account. What follows depends on who
            // is signed in: the same user, nobody or somebody else.
            const std::optional<QString> signedIn = m_signedInUser ? m_signedInUser() : std::nullopt;
            if (signedIn && *signedIn == *profile->userId) {
                // The sign-up of the user signed in now was cut off between its phone sign-in and the
                // import: the answers are on the service, and the import finishes it.
                SignupProfilePayload stored = *profile;
                // finishImport dereferences the id, so an answer that lacks it gets the one the
                // profile was asked for with.
                if (!stored.id)
                    stored.id = *localId;
                const QString userId = *signedIn;
                // The turn stays held throughout this call. finishImport reports its own import
                // failures, so they do not end in the silent catch below.
                co_await finishImport(std::move(stored), userId);
                co_return;
            }
            if (!signedIn) {
                // That profile already became somebody's account: the person here starts afresh.
                co_await m_repository->removeLocalProfileId();
            }
            // Another user's: left for that user's next sign-in, and shown to nobody else.
            update([](SignupPageState &s) { s.isLoadingProfile = false; });
            co_return;
        }
        // An answer without a profile becomes an empty payload, and the wizard opens blank.
        const SignupProfilePayload stored = profile.value_or(SignupProfilePayload{});
        QMap<QString, QString> options;
        QMap<QString, QString> typed;
        if (stored.practicing)
            options.insert(kPracticing, *stored.practicing);
        if (stored.volume)
            options.insert(kVolume, *stored.volume);
        if (stored.referrer) {
            // This reverses mapAnswer: a stored "linkedin" selects that option, while a stored "a
            // colleague" selects "others" and fills its text field.
            if (isReferrerOption(*stored.referrer)) {
                options.insert(kReferrer, *stored.referrer);
            } else {
                options.insert(kReferrer, kOthers);
                typed.insert(kReferrer, *stored.referrer);
            }
        }
        if (stored.userName)
            typed.insert(kUserName, *stored.userName);
        if (stored.firmName)
            typed.insert(kFirmName, *stored.firmName);
        if (stored.email)
            typed.insert(kEmail, *stored.email);
        const std::optional<PracticeType> practice =
            stored.practicing ? practiceTypeFromName(*stored.practicing) : std::nullopt;
        const QString email = stored.email.value_or(QString());
        // A stored address that is valid marks the code as sent and the email as verified; a blank
        // or malformed one leaves both unset. verifyEmail writes the address to the profile only
        // after its code check has passed.
        const bool known = !email.trimmed().isEmpty() && isValidEmail(email);
        update([&](SignupPageState &s) {
            s.currentPage = SignupPage::userName;
            s.profilePayload = stored;
            s.practiceType = practice;
            // Inserting a map overwrites equal keys, so what was answered during the load wins on
            // the page: a stored volume of A with B picked meanwhile shows B. The payload receives
            // B when that answer's handler gets its turn.
            options.insert(s.selectedOptionIds);
            typed.insert(s.customValues);
            s.selectedOptionIds = options;
            s.customValues = typed;
            s.emailVerificationCodeSent = known;
            s.emailVerified = known;
            s.sendingCode = false;
            s.verifyingEmail = false;
            s.isExistingPhoneNumber = false;
            s.isLoadingProfile = false;
        });
    } catch (...) {
        // Not reported: the wizard starts fresh and the stored id is kept for another try.
        update([](SignupPageState &s) { s.isLoadingProfile = false; });
    }
}

QCoro::Task<> SignupBloc::answerQuestion(AnswerQuestionEvent event)
{
    // Counted before the wait, so the page shows a save in progress from the moment of the answer.
    // The closed, saved and failed paths below each take the count back.
    ++m_pendingSaves;
    update([&](SignupPageState &s) {
        s.selectedOptionIds.insert(event.questionId, event.optionId);
        s.practiceType = practiceAfter(event.questionId, event.optionId, s.practiceType);
    });
    auto turn = co_await m_profileTurn.lock();
    // The payload is built after the turn is taken, so it includes what the previous holder saved.
    // With two quick answers to a new profile, the first creates the id and the second updates
    // that same profile.
    SignupProfilePayload payload = mapAnswer(m_page->profilePayload, event.questionId, event.optionId, {});
    // The "others" background gets a firm name made from the user's name, replacing any earlier
    // one.
    if (event.questionId == kPracticing && event.optionId == kOthers)
        payload = payload.copyWith({.firmName = othersFirmName(payload.userName)});
    if (isClosed()) {
        --m_pendingSaves;
        co_return;
    }
    try {
        // The payload goes to the page before the save, so the answer is not lost if the save
        // fails; the next save starts from it and sends it along.
        update([&](SignupPageState &s) { s.profilePayload = payload; });
        const SignupProfilePayload saved = co_await saveProfile(payload);
        --m_pendingSaves;
        update([&](SignupPageState &s) { s.profilePayload = saved; });
    } catch (...) {
        // The count drops before fail, which reads it for the savingProfile flag of the state it
        // emits.
        --m_pendingSaves;
        fail(std::current_exception(), payload, m_page->practiceType,
             [&](SignupPageState &s) { s.profilePayload = payload; });
    }
}

QCoro::Task<> SignupBloc::answerQuestionAndNavigate(AnswerQuestionAndNavigateEvent event)
{
    ++m_pendingSaves;
    update([&](SignupPageState &s) {
        s.selectedOptionIds.insert(event.questionId, event.optionId);
        // The typed text is kept under the question id even when an option was picked, so a return
        // to the page can show both.
        s.customValues.insert(event.questionId, event.customValue);
        s.practiceType = practiceAfter(event.questionId, event.optionId, s.practiceType);
    });
    auto turn = co_await m_profileTurn.lock();
    SignupProfilePayload payload =
        mapAnswer(m_page->profilePayload, event.questionId, event.optionId, event.customValue);
    if (event.questionId == kPracticing && event.optionId == kOthers)
        payload = payload.copyWith({.firmName = othersFirmName(payload.userName)});
    if (event.visitorId)
        payload = payload.copyWith({.websiteVisitorId = event.visitorId});
    // The link's address is applied last and so replaces an email that the answer itself set. The
    // page then counts the email as verified.
    if (event.linkInfo)
        payload = payload.copyWith({.email = event.linkInfo->email});
    if (isClosed()) {
        --m_pendingSaves;
        co_return;
    }
    try {
        update([&](SignupPageState &s) {
            s.profilePayload = payload;
            s.emailVerified = payload.email.has_value();
        });
        const SignupProfilePayload saved = co_await saveProfile(payload);
        --m_pendingSaves;
        update([&](SignupPageState &s) {
            s.profilePayload = saved;
            // The page advances only after the save has succeeded. A failure leaves the user on
            // the current page with the answer kept.
            s.currentPage = event.nextPage;
        });
    } catch (...) {
        --m_pendingSaves;
        fail(std::current_exception(), payload, m_page->practiceType,
             [&](SignupPageState &s) { s.profilePayload = payload; });
    }
}

void SignupBloc::navigateToPreviousPage()
{
    const SignupPageState &s = *m_page;
    // Stays empty on the first page, and then nothing is emitted.
    std::optional<SignupPage> previous;
    switch (s.currentPage) {
    case SignupPage::userName:
        break;
    case SignupPage::survey:
        previous = SignupPage::userName;
        break;
    case SignupPage::firmName:
        previous = SignupPage::survey;
        break;
    case SignupPage::emailVerification: {
        // Only "legal" and "medical" lead back to the firm name page. Any other background, or
        // none (value returns an empty string), goes back to the survey.
        const QString practicing = s.selectedOptionIds.value(kPracticing);
        previous =
            practicing == u"legal" || practicing == u"medical" ? SignupPage::firmName : SignupPage::survey;
        break;
    }
    case SignupPage::mobileVerification:
        previous = SignupPage::emailVerification;
        break;
    case SignupPage::congratulations:
        previous = SignupPage::mobileVerification;
        break;
    }
    if (previous)
        navigateTo(*previous);
}

void SignupBloc::navigateTo(SignupPage page)
{
    update([&](SignupPageState &s) { s.currentPage = page; });
}

QCoro::Task<> SignupBloc::sendEmailVerificationCode(SendSignupEmailVerificationCodeEvent event)
{
    update([](SignupPageState &s) { s.sendingCode = true; });
    auto turn = co_await m_profileTurn.lock();
    if (isClosed())
        co_return;
    try {
        // The code is requested for a profile id, so the profile has to exist first, even if an
        // earlier save failed.
        const QString profileId = co_await ensureProfileId();
        co_await m_repository->sendSignupEmailVerificationCode(event.email, profileId);
        // The time is taken after the request has returned, so a slow send does not eat into the
        // countdown.
        const QDateTime now = m_clock->now();
        update([&](SignupPageState &s) {
            // The address the code went to is kept, so that the step shows it again after a visit
            // elsewhere (its field stays read-only while the countdown runs).
            s.customValues.insert(kEmail, event.email);
            s.sendingCode = false;
            s.emailVerificationCodeSent = true;
            // The same 30 marks a fresh countdown in updateCountdown, so the two values must
            // change together. Nothing here counts down; later values arrive as events.
            s.emailVerificationCountdown = 30;
            s.emailVerificationCountdownStartTime = now;
        });
    } catch (...) {
        // Only the busy flag is undone. If an earlier code was sent, the page still says so.
        fail(std::current_exception(), m_page->profilePayload, std::nullopt,
             [](SignupPageState &s) { s.sendingCode = false; });
    }
}

QCoro::Task<> SignupBloc::verifyEmail(VerifySignupEmailEvent event)
{
    ++m_pendingSaves;
    update([](SignupPageState &s) { s.verifyingEmail = true; });
    auto turn = co_await m_profileTurn.lock();
    if (isClosed()) {
        --m_pendingSaves;
        co_return;
    }
    try {
        const QString profileId = co_await ensureProfileId();
        co_await m_repository->verifySignupEmail(event.code, event.email, profileId);
        // The payload is read from the page after the waits, because ensureProfileId may just have
        // put a new id there. An earlier copy would lack it, and the save would create a second
        // profile.
        const SignupProfilePayload withEmail = m_page->profilePayload.copyWith({.email = event.email});
        const SignupProfilePayload saved = co_await saveProfile(withEmail);
        --m_pendingSaves;
        update([&](SignupPageState &s) {
            s.verifyingEmail = false;
            // Set only once both the code check and the save of the address have succeeded.
            s.emailVerified = true;
            s.profilePayload = saved;
        });
    } catch (...) {
        --m_pendingSaves;
        // A new code must be asked for.
        fail(std::current_exception(), m_page->profilePayload, std::nullopt, [](SignupPageState &s) {
            s.verifyingEmail = false;
            s.emailVerificationCodeSent = false;
        });
    }
}

QCoro::Task<> SignupBloc::finishImport(SignupProfilePayload profile, QString userId)
{
    // Called with the profile turn held and `isLoadingProfile` set.
    ++m_pendingSaves;
    // Shows the phone step, where the sign-up was cut off, while the import runs.
    update([&](SignupPageState &s) {
        s.currentPage = SignupPage::mobileVerification;
        s.profilePayload = profile;
        s.isLoadingProfile = false;
    });
    try {
        // The id must be set here; startSignupFlow fills it in before the call.
        const ImportUserProfileResponse imported =
            co_await m_repository->importUserProfile(*profile.id, userId);
        // The local id is removed only after the import has succeeded. In the reverse order a
        // failed import could not be resumed.
        co_await m_repository->removeLocalProfileId();
        --m_pendingSaves;
        update([&](SignupPageState &s) {
            // If the response names no user, the id of the signed-in user is used.
            s.profilePayload = profile.copyWith({.userId = imported.userId.value_or(userId)});
            s.importUserProfileResponse = imported;
        });
    } catch (...) {
        --m_pendingSaves;
        // The id stays: the next start tries again.
        fail(std::current_exception(), profile, m_page->practiceType, [](SignupPageState &) {});
    }
}

void SignupBloc::keepUnsentAnswer(const KeepUnsentAnswerEvent &event)
{
    update([&](SignupPageState &s) {
        // This changes the page alone: the payload stays as it was and nothing is saved, so the
        // turn is not needed. An absent option keeps the one picked before.
        s.customValues.insert(event.questionId, event.customValue);
        if (event.optionId)
            s.selectedOptionIds.insert(event.questionId, *event.optionId);
    });
}

void SignupBloc::updateCountdown(int secondsLeft)
{
    const QDateTime now = m_clock->now();
    update([&](SignupPageState &s) {
        s.emailVerificationCountdown = secondsLeft;
        // A value of 30 starts a new countdown and sets its start time; 29 and the other values
        // only update the number.
        if (secondsLeft == 30)
            s.emailVerificationCountdownStartTime = now;
    });
}

QCoro::Task<> SignupBloc::updateMobileNumber(UpdateMobileNumberInProfileEvent event)
{
    ++m_pendingSaves;
    // The empty change publishes savingProfile before the wait for the turn.
    update([](SignupPageState &) {});
    auto turn = co_await m_profileTurn.lock();
    const SignupProfilePayload payload =
        m_page->profilePayload.copyWith({.userId = event.userId, .mobile = event.mobile});
    if (isClosed()) {
        --m_pendingSaves;
        co_return;
    }
    try {
        update([&](SignupPageState &s) { s.profilePayload = payload; });
        // The check comes before the save, so for a number that already has an account the user id
        // and mobile stay on the page and are not written to the profile.
        const bool registered = co_await m_repository->isPhoneNumberRegistered(event.mobile);
        if (registered) {
            // The number had an account before this sign-in: nothing is saved or imported, and the sign-up
            // is over, so whoever signs up next on this machine starts afresh.
            co_await m_repository->removeLocalProfileId();
            --m_pendingSaves;
            update([](SignupPageState &s) { s.isExistingPhoneNumber = true; });
            co_return;
        }
        // This stores the user id on the service before the import begins. If the import is then
        // cut off, the local id is still there, and the next start recognises the signed-in user
        // and finishes it.
        const SignupProfilePayload saved = co_await saveProfile(payload);
        // The id from the answer is preferred. The payload's own id serves when the answer has
        // none, and without either there is nothing to import.
        const std::optional<QString> profileId = saved.id ? saved.id : payload.id;
        if (!profileId)
            throw MessageError(u"Your answers could not be saved. Please try again."_s);
        const ImportUserProfileResponse imported =
            co_await m_repository->importUserProfile(*profileId, event.userId);
        // The profile now belongs to an account: whoever signs up next on this machine starts afresh.
        co_await m_repository->removeLocalProfileId();
        const QString userId = imported.userId.value_or(event.userId);
        --m_pendingSaves;
        update([&](SignupPageState &s) {
            s.profilePayload = saved.copyWith({.userId = userId});
            s.importUserProfileResponse = imported;
        });
    } catch (...) {
        --m_pendingSaves;
        // The page keeps the user id and mobile after a failure, so the next save sends them as
        // well.
        fail(std::current_exception(), payload, m_page->practiceType,
             [&](SignupPageState &s) { s.profilePayload = payload; });
    }
}

} // namespace vesparo
