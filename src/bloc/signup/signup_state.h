#pragma once

#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"
#include "domain/enums/practice_type.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::signup {

// The wizard's pages, in order.
enum class SignupPage { userName, survey, firmName, emailVerification, mobileVerification, congratulations };

// Before the first page state.
struct SignupInitialState {
    bool operator==(const SignupInitialState &) const = default;
};

// A failure, reported once; the page state follows at once.
struct SignupErrorState {
    std::exception_ptr error;
    SignupProfilePayload profilePayload;
    std::optional<PracticeType> practiceType;
    bool operator==(const SignupErrorState &) const = default;
};

// The working state: the page shown, the answers so far, the profile as last saved or being saved, and
// the progress of the e-mail and mobile steps.
struct SignupPageState {
    SignupPage currentPage = SignupPage::userName;
    SignupProfilePayload profilePayload;
    std::optional<PracticeType> practiceType;
    QMap<QString, QString> selectedOptionIds; // question id -> chosen option id
    QMap<QString, QString> customValues;      // question id -> typed text
    bool emailVerificationCodeSent = false;
    bool emailVerified = false;
    bool sendingCode = false;
    bool verifyingEmail = false;
    bool isLoadingProfile = false;
    // A profile save is queued or running.
    bool savingProfile = false;
    std::optional<ImportUserProfileResponse> importUserProfileResponse;
    int emailVerificationCountdown = 0;
    std::optional<QDateTime> emailVerificationCountdownStartTime;
    bool isExistingPhoneNumber = false;

    bool operator==(const SignupPageState &) const = default;
};

using SignupState = std::variant<SignupInitialState, SignupErrorState, SignupPageState>;

} // namespace vesparo::signup
