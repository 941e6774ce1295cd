#pragma once

#include "bloc/signup/signup_state.h"
#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"

#include <QString>

#include <optional>
#include <variant>

namespace vesparo::signup {

// The wizard opened: resume the profile this machine was filling in, or start fresh. A profile that was
// tied to the user signed in now, and never imported (the sign-up was cut off after its phone sign-in),
// is imported instead.
struct StartSignupFlowEvent {
    bool operator==(const StartSignupFlowEvent &) const = default;
};

// A choice of the survey, saved at once.
struct AnswerQuestionEvent {
    QString questionId{};
    QString optionId{};
    bool operator==(const AnswerQuestionEvent &) const = default;
};

// A typed answer, saved before the wizard moves to `nextPage`. The user-name step also hands over the
// website visitor id and the invitation link it holds.
struct AnswerQuestionAndNavigateEvent {
    QString questionId{};
    QString optionId{};
    QString customValue{};
    SignupPage nextPage = SignupPage::userName;
    std::optional<QString> visitorId{};
    std::optional<GetShareLinkInfoByTokenResponse> linkInfo{};
    bool operator==(const AnswerQuestionAndNavigateEvent &) const = default;
};

struct NavigateToPreviousPageEvent {
    bool operator==(const NavigateToPreviousPageEvent &) const = default;
};
struct NavigateToFirmNamePageEvent {
    bool operator==(const NavigateToFirmNamePageEvent &) const = default;
};
struct NavigateToEmailVerificationPageEvent {
    bool operator==(const NavigateToEmailVerificationPageEvent &) const = default;
};
struct NavigateToMobileVerificationPageEvent {
    bool operator==(const NavigateToMobileVerificationPageEvent &) const = default;
};
struct NavigateToCongratulationsPageEvent {
    bool operator==(const NavigateToCongratulationsPageEvent &) const = default;
};

struct SendSignupEmailVerificationCodeEvent {
    QString email{};
    bool operator==(const SendSignupEmailVerificationCodeEvent &) const = default;
};

struct VerifySignupEmailEvent {
    QString email{};
    QString code{};
    // The observer logs events: the mailed code never appears in clear.
    QString toString() const;
    bool operator==(const VerifySignupEmailEvent &) const = default;
};

// The e-mail panel's one-second tick: the seconds left before another code may be asked for.
struct UpdateEmailVerificationCountdownEvent {
    int secondsLeft = 0;
    bool operator==(const UpdateEmailVerificationCountdownEvent &) const = default;
};

// The phone sign-in of the last step completed: tie the profile to the new account and import it.
struct UpdateMobileNumberInProfileEvent {
    QString mobile{};
    QString userId{};
    bool operator==(const UpdateMobileNumberInProfileEvent &) const = default;
};

// What a page holds typed and has not sent (it goes with that page's Next), kept in the wizard's state
// when the page goes, so that the page built again shows it: `customValue` under `questionId` in
// `customValues`, and `optionId`, when given, as that question's choice. Nothing is saved.
struct KeepUnsentAnswerEvent {
    QString questionId{};
    std::optional<QString> optionId{};
    QString customValue{};
    bool operator==(const KeepUnsentAnswerEvent &) const = default;
};

using SignupEvent = std::variant<
    StartSignupFlowEvent, AnswerQuestionEvent, AnswerQuestionAndNavigateEvent, NavigateToPreviousPageEvent,
    NavigateToFirmNamePageEvent, NavigateToEmailVerificationPageEvent, NavigateToMobileVerificationPageEvent,
    NavigateToCongratulationsPageEvent, SendSignupEmailVerificationCodeEvent, VerifySignupEmailEvent,
    UpdateEmailVerificationCountdownEvent, UpdateMobileNumberInProfileEvent, KeepUnsentAnswerEvent>;

} // namespace vesparo::signup
