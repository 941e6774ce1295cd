/*
 * Verifies the user's mobile number by signing in with it, then takes the new account through its
 * set-up. A click on Verify leads through the auth bloc and the SMS window to a signed-in state,
 * after which the number is saved, the settings are reloaded and a pending invitation is accepted.
 * m_stage records which answer the page is waiting for, and the handlers check it because the
 * blocs can report states that belong to no step here. The widgets are brought in line with the
 * flags by refresh(), so a handler changes the flags first and then calls it.
 */
#include "presentation/signup/mobile_verification_page.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/login/country_code_section.h"
#include "presentation/login/phone_number_field.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/signup/signup_page_frame.h"
#include "presentation/signup/signup_widgets.h"
#include "route/app_router.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

namespace {

constexpr int kWideVerifyWidth = 130;
constexpr int kVerifyHeight = 50;

// Only these two states can yield a message here; all others give nullopt. The error of the
// initial state is turned into text by the service, while the one from signing in is shown as it
// stands.
std::optional<QString> errorText(const AuthState &state)
{
    if (const auto *initial = std::get_if<AuthInitial>(&state); initial && initial->error)
        return ErrorHandlingService().getErrorMsg(initial->error);
    if (const auto *loggingIn = std::get_if<AuthLoggingInState>(&state); loggingIn && loggingIn->error)
        return *loggingIn->error;
    return std::nullopt;
}

} // namespace

// Splits a full number into country code and remaining digits, trying the known codes first, then
// a guess after a plus sign, then the code already selected.
MobileVerificationPage::SplitNumber MobileVerificationPage::parsePhoneNumber(const QString &number,
                                                                             const QString &currentCode)
{
    QStringList codes = CountryCodeSection::countryCodes();
    // Longer codes must be tried first: if the list holds both +1 and +1242, the number
    // +12425550100 would otherwise match +1 and leave 242 among the digits.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const auto &code : std::as_const(codes)) {
        if (number.startsWith(code))
            return {code, number.mid(code.size())};
    }
    // For an unlisted code, up to four digits after the plus are taken: +99991234567 gives +9999
    // and 1234567. The scan also stops at a character that is not a digit and at the end, so +12
    // gives +12 and no digits.
    if (number.startsWith(u'+')) {
        qsizetype digits = 0;
        while (digits < 4 && 1 + digits < number.size() && number.at(1 + digits).isDigit())
            ++digits;
        return {number.left(1 + digits), number.mid(1 + digits)};
    }
    // Without a plus sign nothing marks a code, so the whole text is the number and the current
    // code stays.
    return {currentCode, number};
}

MobileVerificationPage::MobileVerificationPage(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"MobileVerificationPage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SignupPageFrame({.stepText = u"Step 5 of 5"_s,
                                   .stepName = u"Mobile Verification"_s,
                                   .progress = 1.0,
                                   .leading = SignupStep::Leading::none,
                                   .narrowButtons = SignupStep::NarrowButtons::none},
                                  this);
    layout->addWidget(m_frame);

    const auto &t = kMyLightTheme;
    m_body = new QStackedWidget(this);
    // buildForm() returns a widget without a parent, which the stack adopts in addWidget. It also
    // creates the button, row and slot that updateLayoutMode() and refresh() use, so it has to run
    // before them.
    m_form = buildForm();
    m_body->addWidget(m_form);
    m_loading = new MyCircleLoading(m_body);
    m_loading->setMinimumHeight(160);
    m_body->addWidget(m_loading);
    m_setupView = new QWidget(m_body);
    m_setupView->setObjectName(u"SignupSetupView"_s);
    auto *setup = new QVBoxLayout(m_setupView);
    setup->setContentsMargins(0, 48, 0, 48);
    setup->setSpacing(20);
    auto *ring = new MyCircleLoading(m_setupView);
    setup->addWidget(ring, 0, Qt::AlignHCenter);
    m_setupText = new QLabel(u"Setting up your account..."_s, m_setupView);
    m_setupText->setTextFormat(Qt::PlainText);
    m_setupText->setAlignment(Qt::AlignCenter);
    m_setupText->setWordWrap(true);
    m_setupText->setFont(textFont(text_styles::kLeadBold));
    setForeground(m_setupText, t.color(t.primary));
    setup->addWidget(m_setupText);
    m_body->addWidget(m_setupView);
    m_frame->contentLayout()->addWidget(m_body);

    const auto &scope = m_context.scope;
    // These handlers see later changes only, so the code below reads the states that already hold.
    connect(scope.authBloc().get(), &BlocBase::stateChanged, this, &MobileVerificationPage::onAuthState);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &MobileVerificationPage::onSignupState);
    connect(scope.userSettingsBloc().get(), &BlocBase::stateChanged, this,
            &MobileVerificationPage::onUserSettingsState);
    connect(scope.bindVisitorInfoBloc().get(), &BlocBase::stateChanged, this,
            &MobileVerificationPage::onBindVisitorInfoState);
    connect(scope.notificationBloc().get(), &BlocBase::stateChanged, this,
            &MobileVerificationPage::onNotificationState);

    // Back on this step after signing in (from the congratulations page): the account's number, done.
    if (const auto *in = std::get_if<AuthLoggedInState>(&scope.authBloc()->state());
        in && in->isUserSettingsLoaded) {
        // The account's number, read-only: it comes back as a user-settings state.
        m_stage = Stage::done;
        // The flag is raised before the event is added, so that even an immediate answer finds it
        // set.
        m_awaitingAccountNumber = true;
        scope.userSettingsBloc()->add(LoadUserMobileEvent{});
    }
    // Starting from the real value lets onSignupState() notice the end of a save that was already
    // running when the page was built.
    if (const auto &page = m_context.bloc->pageState())
        m_lastSaving = page->savingProfile;
    updateLayoutMode();
    refresh();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateLayoutMode(); });
}

// Closes a code window that is still open, so that it does not go on asking for a code for a page
// that is gone.
MobileVerificationPage::~MobileVerificationPage()
{
    if (m_smsRoute)
        m_smsRoute->pop();
}

QWidget *MobileVerificationPage::buildForm()
{
    const auto &t = kMyLightTheme;
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(signupTitle(u"Mobile Verification"_s, form));
    auto *notice = new QLabel(
        u"Vesparo is a HIPAA-compliant system. To ensure the highest level of security, please verify your "
        u"mobile number to complete the signup process. We will use this number to identify your account "
        u"when "
        u"you login next time."_s,
        form);
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    notice->setFont(textFont(text_styles::kSmall));
    setForeground(notice, t.color(t.secondaryText));
    column->addWidget(notice);

    auto *label = new QLabel(u"Mobile Phone number"_s, form);
    applyTextStyle(label, text_styles::kFieldLabel);
    // Lines the label up with the phone field: the width of the country selector plus the 12
    // pixels of row spacing.
    label->setContentsMargins(CountryCodeSection::kWidth + 12, 0, 0, 0);
    auto *number = new QVBoxLayout;
    number->setSpacing(6);
    number->addWidget(label);

    m_row = new QHBoxLayout;
    m_row->setSpacing(12);
    m_countryCode = new CountryCodeSection(form);
    m_countryCode->setSelectedCountryCode(m_code);
    // An empty code is ignored, so m_code keeps the last real choice and verify() does not lose
    // the prefix.
    connect(m_countryCode, &CountryCodeSection::countryCodeChanged, this, [this](const QString &code) {
        if (!code.isEmpty())
            m_code = code;
    });
    m_row->addWidget(m_countryCode, 0, Qt::AlignVCenter);
    auto *phone = new PhoneNumberField(form);
    m_phone = phone;
    m_phone->setObjectName(u"signupPhoneField"_s);
    m_phone->setPlaceholderText(u"Mobile Phone number"_s);
    m_phone->setAccessibleName(u"Mobile Phone number"_s);
    m_phone->setFixedHeight(CountryCodeSection::kHeight);
    m_phone->addAction(icon(u"phone", t.color(t.secondaryText)), QLineEdit::LeadingPosition);
    // A pasted number can bring its own country code. Both the stored code and the selector are
    // set, since verify() reads the first and the user sees the second.
    connect(phone, &PhoneNumberField::countryCodePasted, this, [this](const QString &code) {
        m_code = code;
        m_countryCode->setSelectedCountryCode(code);
    });
    connect(m_phone, &QLineEdit::textEdited, this, [this] { validate(); });
    // Enter follows the enabled state of the button, so it cannot start a request that a click
    // could not.
    connect(m_phone, &QLineEdit::returnPressed, this, [this] {
        if (m_verify->isEnabled())
            verify();
    });
    m_row->addWidget(m_phone, 1, Qt::AlignVCenter);
    m_verify = new BusyButton(u"Verify"_s, form);
    m_verify->setObjectName(u"signupVerifyPhoneButton"_s);
    setButtonHeight(m_verify, kVerifyHeight);
    connect(m_verify, &QPushButton::clicked, this, &MobileVerificationPage::verify);
    m_row->addWidget(m_verify, 0, Qt::AlignVCenter);
    number->addLayout(m_row);
    m_phoneError = new QLabel(u"Required"_s, form);
    m_phoneError->setObjectName(u"signupPhoneError"_s);
    applyTextStyle(m_phoneError, text_styles::kFieldError);
    m_phoneError->setContentsMargins(CountryCodeSection::kWidth + 24, 0, 0, 0);
    // The hidden error line keeps its space, so the form does not jump when the message appears.
    QSizePolicy keep = m_phoneError->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_phoneError->setSizePolicy(keep);
    m_phoneError->hide();
    number->addWidget(m_phoneError);
    column->addLayout(number);
    // Stays empty in the wide layout; updateLayoutMode() moves the Verify button in here when the
    // window is narrow.
    m_narrowSlot = new QVBoxLayout;
    m_narrowSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_narrowSlot);

    m_retryRow = new QFrame(form);
    m_retryRow->setObjectName(u"SignupRetryRow"_s);
    m_retryRow->setProperty("variant", u"infoBox"_s);
    auto *retry = new QHBoxLayout(m_retryRow);
    retry->setContentsMargins(16, 12, 16, 12);
    retry->setSpacing(12);
    auto *retryText = new QLabel(u"Your account could not be set up. Please try again."_s, m_retryRow);
    retryText->setWordWrap(true);
    setForeground(retryText, t.color(t.text));
    retry->addWidget(retryText, 1);
    m_retry = new QPushButton(u"Try Again"_s, m_retryRow);
    m_retry->setObjectName(u"signupRetryButton"_s);
    m_retry->setCursor(Qt::PointingHandCursor);
    // Trying again repeats only the save, with the number and user id kept from the sign-in, so no
    // new code is needed.
    connect(m_retry, &QPushButton::clicked, this, &MobileVerificationPage::saveNumber);
    retry->addWidget(m_retry);
    m_retryRow->hide();
    column->addWidget(m_retryRow);
    return form;
}

bool MobileVerificationPage::isSetupViewShown() const { return m_body->currentWidget() == m_setupView; }
QString MobileVerificationPage::setupText() const { return m_setupText->text(); }

void MobileVerificationPage::updateLayoutMode()
{
    // The width of the whole window counts, not that of this page. Before the page is placed in a
    // window, window() is its topmost parent or the page itself, so the mode has to be worked out
    // again on resize.
    m_narrow = window()->width() < kNarrowBelow;
    // The one Verify button sits at the row's end in the wide layout and across the width below it.
    const bool placed = m_narrow ? m_narrowSlot->indexOf(m_verify) >= 0 : m_row->indexOf(m_verify) >= 0;
    // Moves the button only when it sits in the wrong layout. Removing it from both is harmless,
    // as a layout ignores a widget it does not hold, and the button itself lives on.
    if (!placed) {
        m_row->removeWidget(m_verify);
        m_narrowSlot->removeWidget(m_verify);
        if (m_narrow)
            m_narrowSlot->addWidget(m_verify);
        else
            m_row->addWidget(m_verify, 0, Qt::AlignVCenter);
    }
    // setFixedWidth() in the wide layout pins both the minimum and the maximum, so both must be
    // released before the button can stretch.
    if (m_narrow) {
        m_verify->setMinimumWidth(0);
        m_verify->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_verify->setFixedWidth(kWideVerifyWidth);
    }
    // The button's label depends on m_narrow, so it has to be set again.
    refresh();
}

// Derives what is shown from the flags, the stage and the auth state, so it can be called after
// any change. It never leaves the set-up view by itself: while that view is current, an auth state
// cannot bring back the form or the spinner.
void MobileVerificationPage::refresh()
{
    const AuthState &auth = m_context.scope.authBloc()->state();
    if (m_body->currentWidget() != m_setupView)
        m_body->setCurrentWidget(
            std::holds_alternative<AuthLoadingState>(auth) ? static_cast<QWidget *>(m_loading) : m_form);
    m_frame->setStepHeaderVisible(m_body->currentWidget() != m_setupView);
    m_verify->setBusy(m_sending || m_verifying);
    // Blocks a second request while one is running, and any further one once the number is
    // verified.
    m_verify->setAllowed(!m_verified && !m_sending && !m_verifying);
    m_verify->setLabel(m_verified ? u"Verified"_s : (m_narrow ? u"Verify Mobile Number"_s : u"Verify"_s));
    // Must follow setBusy(), because it asks the button whether it is busy; the check mark is left
    // out while it is.
    m_verify->setIcon(m_verified && !m_verify->isBusy() ? icon(u"check_circle", Qt::white) : QIcon());
    // Once verified the number is the account's: both parts read-only.
    m_countryCode->setEnabled(!m_verified);
    m_phone->setEnabled(!m_verified);
    m_retryRow->setVisible(m_stage == Stage::failed);
}

// Tests only whether there is any text; the form of the number is not examined here.
void MobileVerificationPage::validate()
{
    const bool empty = m_phone->text().isEmpty();
    m_phoneError->setVisible(empty);
    // A style sheet does not notice a changed property by itself, so the field is unpolished and
    // polished again. This is done only when the value flips, not on each key press.
    if (m_phone->property("error").toBool() != empty) {
        m_phone->setProperty("error", empty);
        m_phone->style()->unpolish(m_phone);
        m_phone->style()->polish(m_phone);
    }
}

void MobileVerificationPage::verify()
{
    validate();
    if (m_phone->text().isEmpty())
        return;
    // The code and the digits are simply joined: +1 and 2025550100 become +12025550100. The result
    // comes back through onAuthState().
    m_context.scope.authBloc()->add(
        SignInWithPhoneNumberEvent{.phoneNumber = m_code + m_phone->text(), .skipCheck = true});
}

// Shows the number the account already has and locks the form. With an empty number the fields
// keep their content, but the page still counts as verified.
void MobileVerificationPage::applyStoredNumber(const QString &number)
{
    if (!number.isEmpty()) {
        // The current code is passed in as the fallback for a stored number that has no plus sign.
        const SplitNumber split = parsePhoneNumber(number, m_code);
        m_code = split.countryCode;
        m_countryCode->setSelectedCountryCode(m_code);
        m_phone->setText(split.digits);
    }
    m_verified = true;
    m_sending = false;
    m_verifying = false;
    refresh();
}

void MobileVerificationPage::onAuthState()
{
    const AuthState &state = m_context.scope.authBloc()->state();
    // Errors come first, so a state that carries one opens no SMS window. Clearing both flags
    // takes the button out of its busy state.
    if (const auto error = errorText(state)) {
        m_sending = false;
        m_verifying = false;
        refresh();
        showErrorAlert(*error);
        return;
    }
    if (const auto *in = std::get_if<AuthLoggedInState>(&state)) {
        if (in->isUserSettingsLoaded) {
            // The signed-in state can be reported more than once; these two checks let only the
            // first one start the save.
            if (!m_verified && m_stage == Stage::idle) {
                m_verified = true;
                m_sending = false;
                m_verifying = false;
                // The number is copied now, so a later retry saves what was verified and does not
                // read the fields again.
                m_mobile = m_code + m_phone->text();
                m_userId = in->userId;
                saveNumber();
            }
        } else {
            // The code was accepted; the sign-in completes once the first settings have loaded.
            m_sending = false;
            m_verifying = true;
        }
    } else if (const auto *loggingIn = std::get_if<AuthLoggingInState>(&state)) {
        // Session info means that a code can be entered, and it is needed again to check that
        // code.
        if (loggingIn->sessionInfo)
            showSmsDialog(*loggingIn->sessionInfo);
        m_sending = loggingIn->isLoading;
    } else {
        m_sending = false;
        // Any other auth state ends a pending check, so the button does not stay busy.
        if (!m_verified)
            m_verifying = false;
    }
    refresh();
}

// Serves both the first save and the retry. The stage is set before the event is added, because
// onSignupState() accepts the outcome only in the saving stage; leaving the failed stage also
// hides the retry row.
void MobileVerificationPage::saveNumber()
{
    m_stage = Stage::saving;
    m_context.bloc->add(UpdateMobileNumberInProfileEvent{m_mobile, m_userId});
    refresh();
}

void MobileVerificationPage::onSignupState()
{
    const auto *page = std::get_if<SignupPageState>(&m_context.bloc->state());
    if (!page)
        return;
    // The former value is kept before it is overwritten, since the end of a save shows only as a
    // change from true to false.
    const bool wasSaving = m_lastSaving;
    m_lastSaving = page->savingProfile;
    if (page->isExistingPhoneNumber) {
        // The number had an account already: nothing was set up, and nothing is set up behind the dialog.
        if (!m_welcomeShown) {
            // Later signup states may still carry the existing-number flag; this keeps the dialog
            // from opening again.
            m_welcomeShown = true;
            // With the stage at done, later states from the settings, visitor and notification
            // blocs start no set-up steps.
            m_stage = Stage::done;
            showExistingUserDialog();
        }
        return;
    }
    // Passes only when a save of this page has just ended. Saving true and then false goes on,
    // while false followed by false is some other change of the signup state and is ignored.
    if (m_stage != Stage::saving || !wasSaving || page->savingProfile || !m_verified)
        return;
    if (!page->importUserProfileResponse) {
        // The save or the import failed (the navigation screen shows why): stop here and offer another try.
        m_stage = Stage::failed;
        refresh();
        return;
    }
    // As in the other steps, the stage changes before the event goes out, so the answer is
    // recognised however soon it comes.
    m_stage = Stage::reloading;
    setSetupView(true, u"Setting up your account..."_s);
    m_context.scope.userSettingsBloc()->add(LoadUserSettingsEvent{});
}

// Handles two separate answers: the account's number asked for in the constructor, and the
// settings reload that follows a save.
void MobileVerificationPage::onUserSettingsState()
{
    const auto *settings =
        std::get_if<UserSettingsUpdatedState>(&m_context.scope.userSettingsBloc()->state());
    // Cleared at once, so only the first answer fills the form.
    if (m_awaitingAccountNumber && settings && settings->userMobileLoaded) {
        m_awaitingAccountNumber = false;
        applyStoredNumber(settings->userMobile.value_or(QString()));
    }
    if (m_stage != Stage::reloading || !settings || settings->loading)
        return;
    // A failed reload also moves on: the account exists, and the home pages load the settings again.
    const auto *visitor =
        std::get_if<BindVisitorInfoUpdatedState>(&m_context.scope.bindVisitorInfoBloc()->state());
    const std::optional<GetShareLinkInfoByTokenResponse> details =
        visitor ? visitor->details : std::optional<GetShareLinkInfoByTokenResponse>();
    // Visitor details count as an invitation only if they hold a non-empty e-mail.
    const bool invited = details && !details->email.value_or(QString()).isEmpty();
    // An invitation with an organization name is tracked as "organization", one without as
    // "group", and a missing one as "none".
    const QString invitedTo =
        !invited ? u"none"_s : (details->getOrganizationName() ? u"organization"_s : u"group"_s);
    const QString path =
        m_context.router.hasLocation() ? m_context.router.current().location.path : QString();
    m_context.scope.userEventBloc()->add(TrackGeneralEvent{path, user_event_names::kRegistered.toString(),
                                                           JsonMap{{u"invited_to"_s, invitedTo}}});
    // Without an invitation there is nothing to bind, so the set-up ends here.
    if (!invited) {
        proceedToNextScreen();
        return;
    }
    m_stage = Stage::binding;
    m_context.scope.bindVisitorInfoBloc()->add(AcquireEmailEvent{});
}

void MobileVerificationPage::onBindVisitorInfoState()
{
    if (m_stage != Stage::binding)
        return;
    const auto &state = m_context.scope.bindVisitorInfoBloc()->state();
    if (const auto *failed = std::get_if<BindVisitorInfoErrorState>(&state)) {
        // The account is complete without the invitation: say so and go on rather than wait for ever.
        if (m_context.errors)
            m_context.errors->handleError(failed->error);
        proceedToNextScreen();
        return;
    }
    const auto *updated = std::get_if<BindVisitorInfoUpdatedState>(&state);
    // States that arrive before the e-mail is acquired are skipped, and the page goes on waiting
    // in the binding stage.
    if (!updated || !updated->acquired)
        return;
    const auto organizationId = updated->details ? updated->details->getOrganizationId() : std::nullopt;
    // Without an organization id there is no organization to join, so the joining stage is left
    // out.
    if (!organizationId) {
        proceedToNextScreen();
        return;
    }
    m_stage = Stage::joining;
    const QString name = updated->details->getOrganizationName().value_or(QString());
    // An organization called Acme shows "Joining Acme..."; without a name the text is "Joining
    // organization...".
    setSetupView(true, u"Joining "_s + (name.isEmpty() ? u"organization"_s : name) + u"..."_s);
    m_context.scope.notificationBloc()->add(AcceptOrganizationInvitationById{*organizationId});
}

void MobileVerificationPage::onNotificationState()
{
    if (m_stage != Stage::joining)
        return;
    const auto &state = m_context.scope.notificationBloc()->state();
    // The account exists even if joining fails, so the error is reported and the user is taken
    // straight home, without the congratulations page.
    if (const auto *failed = std::get_if<NotificationErrorState>(&state)) {
        m_stage = Stage::done;
        if (m_context.errors)
            m_context.errors->handleError(failed->error);
        goHome();
        return;
    }
    const auto *loaded = std::get_if<NotificationLoadedState>(&state);
    // Waits for a state that has finished loading and confirms the acceptance; other notification
    // updates leave the stage as it is.
    if (loaded && !loaded->loading && loaded->acceptInvitationSuccess && m_verified)
        proceedToNextScreen();
}

// The common end of the set-up, with or without an invitation. If the bloc has no page state it
// returns before touching the stage or the view.
void MobileVerificationPage::proceedToNextScreen()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    m_stage = Stage::done;
    setSetupView(false);
    // The practice type "others" goes directly home; the remaining types see the congratulations
    // page first.
    if (page->practiceType == PracticeType::others)
        goHome();
    else
        m_context.bloc->add(NavigateToCongratulationsPageEvent{});
}

void MobileVerificationPage::goHome() { m_context.router.goNamed(u"home"_s); }

// An empty text keeps the previous message. The view is switched before refresh(), which leaves
// the set-up view alone but otherwise picks between form and spinner by the auth state.
void MobileVerificationPage::setSetupView(bool on, const QString &text)
{
    if (!text.isEmpty())
        m_setupText->setText(text);
    m_body->setCurrentWidget(on ? m_setupView : m_form);
    refresh();
}

void MobileVerificationPage::showSmsDialog(const QString &sessionInfo)
{
    // The callback can run after this page has gone, so it holds the page through a QPointer and
    // keeps its own copy of the auth bloc handle. The session info is copied too, as the state it
    // came from may have been replaced by then.
    m_smsRoute = SmsCodeWindow::open(
        this, [page = QPointer(this), auth = m_context.scope.authBloc(), sessionInfo](const QString &code) {
            if (page) {
                page->m_verifying = true;
                page->refresh();
            }
            // Sent last, after the page is marked as verifying, so that an immediate answer is not
            // overwritten by that mark.
            auth->add(VerifyPhoneEvent{.smsCode = code, .sessionInfo = sessionInfo});
        });
}

void MobileVerificationPage::showErrorAlert(const QString &message)
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // Every failure here is about the number: after a click on Verify the keyboard would go back to that
    // button, hidden meanwhile behind the spinner.
    giveKeyboardToFieldOnClose(host->showDialog(new NoticeDialog(u"Error"_s, message)), m_phone, this);
}

void MobileVerificationPage::showExistingUserDialog()
{
    auto *host = OverlayHost::of(this);
    // With nowhere to show the dialog, the user is sent home directly, which is where its button
    // leads as well.
    if (!host) {
        goHome();
        return;
    }
    auto *dialog = new NoticeDialog(
        u"Welcome Back!"_s, u"This phone number is already associated with an existing account. You will be "
                            u"directed to the home screen."_s);
    // The router outlives every page, so "OK" leads home even once this page has gone.
    connect(dialog, &NoticeDialog::okPressed, dialog,
            [router = &m_context.router] { router->goNamed(u"home"_s); });
    // It cannot be dismissed, because only the OK button is wired to lead home.
    host->showDialog(dialog, {.dismissible = false});
}

} // namespace vesparo
