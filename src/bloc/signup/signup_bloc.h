#pragma once

#include "bloc/signup/signup_event.h"
#include "bloc/signup/signup_state.h"
#include "core/async_mutex.h"
#include "core/bloc.h"

#include <functional>
#include <memory>

namespace vesparo {

class Clock;
class SignupRepository;

// The sign-up wizard: the page shown, the answers given so far, the server-side sign-up profile and the
// progress of the e-mail and mobile steps. Every answer is saved to the service at once.
//
// Events start as they arrive. Those that change the profile (the answers, the e-mail code and its
// check, the mobile number) take their turn one after the other, so that every save carries the answers
// before it and a late reply cannot roll a newer answer back; page moves and the countdown act at once.
// Each emission is applied to the latest page state and changes only the fields its handler owns.
class SignupBloc final : public Bloc<signup::SignupEvent, signup::SignupState> {
public:
    // Who is signed in now; nothing for nobody.
    using SignedInUser = std::function<std::optional<QString>()>;

    // `signedInUser` lets the start finish a sign-up of the signed-in user that was cut off before its
    // profile was imported; without it nobody counts as signed in.
    explicit SignupBloc(std::shared_ptr<SignupRepository> repository, std::shared_ptr<Clock> clock = {},
                        SignedInUser signedInUser = {});
    ~SignupBloc() override;

    // The page state as it is now, also while an error state is the current one.
    const std::optional<signup::SignupPageState> &pageState() const { return m_page; }

    // The practice rule's firm name for "others": the user's name followed by "'s Org".
    static QString othersFirmName(const std::optional<QString> &userName);

protected:
    QCoro::Task<> onEvent(signup::SignupEvent event) override;

private:
    using Change = std::function<void(signup::SignupPageState &)>;

    QCoro::Task<> startSignupFlow();
    QCoro::Task<> answerQuestion(signup::AnswerQuestionEvent event);
    QCoro::Task<> answerQuestionAndNavigate(signup::AnswerQuestionAndNavigateEvent event);
    void navigateToPreviousPage();
    void navigateTo(signup::SignupPage page);
    QCoro::Task<> sendEmailVerificationCode(signup::SendSignupEmailVerificationCodeEvent event);
    QCoro::Task<> verifyEmail(signup::VerifySignupEmailEvent event);
    void updateCountdown(int secondsLeft);
    QCoro::Task<> updateMobileNumber(signup::UpdateMobileNumberInProfileEvent event);
    void keepUnsentAnswer(const signup::KeepUnsentAnswerEvent &event);
    QCoro::Task<> finishImport(SignupProfilePayload profile, QString userId);

    // Saves `payload` (creating the profile when it has no id, and keeping the new id on this machine);
    // the saved profile is the answer's, or the payload itself when the answer holds none.
    QCoro::Task<SignupProfilePayload> saveProfile(SignupProfilePayload payload);
    // The profile's id, saving the profile first when the service has not given it one yet.
    QCoro::Task<QString> ensureProfileId();

    // Applies `change` to the latest page state and publishes it. `savingProfile` always says whether a
    // save is queued or running.
    void update(const Change &change);
    void fail(std::exception_ptr error, const SignupProfilePayload &payload,
              std::optional<PracticeType> practiceType, const Change &restore);

    std::shared_ptr<SignupRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    SignedInUser m_signedInUser;
    AsyncMutex m_profileTurn;
    int m_pendingSaves = 0;
    std::optional<signup::SignupPageState> m_page;
};

} // namespace vesparo
