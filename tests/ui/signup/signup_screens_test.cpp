// The sign-up wizard's pages against the demo service, inside the real screen shell, on a fake clock for
// the wizard's own timers. With VESPARO_SCREENSHOT_DIR set the tests also write PNGs of each step at the
// widths they run at:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_tests --gtest_filter='*SignupScreens*'
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "core/bloc_observer.h"
#include "presentation/app/app_pages.h"
#include "presentation/base/screen_base.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/login/country_code_section.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/signup/congratulations_page.h"
#include "presentation/signup/email_verification_page.h"
#include "presentation/signup/email_verification_widget.h"
#include "presentation/signup/firm_name_page.h"
#include "presentation/signup/mobile_verification_page.h"
#include "presentation/signup/signup_navigation_screen.h"
#include "presentation/signup/signup_page_frame.h"
#include "presentation/signup/signup_widgets.h"
#include "presentation/signup/survey_page.h"
#include "presentation/signup/user_name_page.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace signup;

// Runs the wizard signed out, in a window built by openWizard(). Tests act through the widgets or
// by adding events to the screen's bloc, then wait for a page, a dialog or a state; the wizard's
// timers move when the test advances the fake clock.
class SignupScreensTest : public test::AppSessionFixture {
protected:
    void TearDown() override
    {
        // The wizard's widgets use the scope and router, so the window goes first. The raw shell
        // and screen pointers are dangling from here on.
        ui.reset();
        AppSessionFixture::TearDown();
    }

    // The wizard on "/signup" of a signed-out window `width` wide, on its first page.
    void openWizard(int width)
    {
        // Built in order of dependence: the route context reads the scope, and the router asks the
        // context.
        scope = std::make_shared<AppScope>();
        routeContext = std::make_unique<AppRouteContext>(*scope);
        router = std::make_unique<AppRouter>(appPages().routes(), *routeContext);
        // The sign-in state has to settle before the first go(), because the route guards ask for
        // it.
        ASSERT_TRUE(test::waitUntil(
            [&] { return std::holds_alternative<AuthLoggedOutState>(scope->authBloc()->state()); }));
        ASSERT_TRUE(router->go(u"/signup"_s));
        ui = std::make_unique<test::UiTestWindow>(QSize(width, 800));
        shell = new ScreenBase(*scope, *router);
        // Without margins the shell gets the full window width, so a window of 599 or 600 pixels
        // lies exactly at the layout's switching point.
        ui->pageLayout->setContentsMargins(0, 0, 0, 0);
        ui->pageLayout->addWidget(shell);
        // The screen gets the fake clock, so the resend countdown and the pause after verification
        // pass without real waiting.
        screen = new SignupNavigationScreen(*scope, *router, scope->makeSignupRepository(),
                                            scope->errorHandlingService(), clock);
        shell->setContent(screen);
        ASSERT_TRUE(waitForStep<UserNamePage>());
    }

    // Null when the wizard is on another page, so the call doubles as a check of the current step.
    template <typename T> T *step() const { return qobject_cast<T *>(screen->page()); }
    template <typename T> T *waitForStep() const
    {
        T *found = nullptr;
        // Being the current page is not enough: clicks and typed keys need a page that is shown.
        // On a timeout the result is null, which callers assert on.
        return test::waitUntil([&] { return (found = step<T>()) != nullptr && found->isVisible(); })
                   ? found
                   : nullptr;
    }
    template <typename T> T *dialog() const
    {
        // Looks at the topmost overlay alone. Null can mean no overlay or one of another type, so
        // tests that need an empty host ask for topRoute() itself.
        auto *route = ui->host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    // Points into the bloc's current state, so it should be read on the spot and not kept across
    // an event; null while the bloc is in another kind of state.
    const SignupPageState *state() const { return std::get_if<SignupPageState>(&screen->bloc()->state()); }
    // False as well while there is no page state, so waiting for it cannot succeed too early.
    bool idle() const { return state() && !state()->savingProfile; }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Straight to the mobile step with a name and a background, as the earlier steps would leave it.
    void answerUpToTheMobileStep(const QString &practicing)
    {
        screen->bloc()->add(AnswerQuestionAndNavigateEvent{.questionId = u"user_name"_s,
                                                           .optionId = u"name_input"_s,
                                                           .customValue = u"Robin Vale"_s,
                                                           .nextPage = SignupPage::survey});
        screen->bloc()->add(AnswerQuestionEvent{u"practicing"_s, practicing});
        // Both the move and the save of the answers must be over before the jump below, which
        // leaves out the firm and e-mail steps.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && state()->currentPage == SignupPage::survey; }));
        screen->bloc()->add(NavigateToMobileVerificationPageEvent{});
        ASSERT_TRUE(waitForStep<MobileVerificationPage>());
    }

    // Types the digits after "+1", presses Verify and enters the code the service sent.
    void verifyNumber(const QString &digits, const std::optional<QString> &fixedCode = std::nullopt)
    {
        // Starts on the mobile step and stops once the code is submitted; what follows, a set-up,
        // a failure or a welcome back, is left to the caller to wait for.
        auto *mobile = waitForStep<MobileVerificationPage>();
        ASSERT_TRUE(mobile);
        QTest::keyClicks(mobile->phoneField(), digits);
        click(mobile->verifyButton());
        ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
        // The service files codes under the full number, hence the "+1" in front. Accounts with a
        // fixed code pass it in instead.
        const auto code = fixedCode ? fixedCode : service.identity().lastCode(u"+1"_s + digits);
        ASSERT_TRUE(code);
        QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), *code);
        click(dialog<SmsCodeWindow>()->submitButton());
    }

    QStringList usageEvents()
    {
        QStringList names;
        // Gives "name {json}" per event. Compact output and the sorted keys of QJsonObject make
        // the text stable enough to compare as a string.
        for (const auto &event : service.store().data().usageEvents)
            names << event.event + u' ' +
                         QString::fromUtf8(
                             QJsonDocument(event.data.toObject()).toJson(QJsonDocument::Compact));
        return names;
    }

    void screenshot(const QString &name)
    {
        test::saveScreenshot(ui->window.get(), u"signup_%1_%2"_s.arg(name).arg(ui->window->width()));
    }

    std::unique_ptr<test::UiTestWindow> ui;
    // Not owned here: the window's layout takes the shell, and the shell takes the screen.
    ScreenBase *shell = nullptr;
    SignupNavigationScreen *screen = nullptr;
};

class SignupStepsTest : public SignupScreensTest, public ::testing::WithParamInterface<int> {};

// The steps of a legal practitioner, page by page, at a wide and a narrower window.
TEST_P(SignupStepsTest, EveryStepAsAUserSeesIt)
{
    openWizard(GetParam());
    auto *name = step<UserNamePage>();
    EXPECT_EQ(name->frame()->stepTextLabel()->text(), u"Step 1 of 5"_s);
    EXPECT_EQ(name->frame()->stepNameLabel()->text(), u"Your Name"_s);
    // A name of spaces only is no name.
    const auto nextReady = [](SignupPageFrame *frame) {
        // Wide: shown only with a complete input; narrow: always shown, enabled with a complete input.
        return frame->isNarrow() ? frame->narrowNextButton()->isEnabled()
                                 : frame->wideNextButton()->isVisible();
    };
    // Of the three widths, 1280 and 800 use the wide layout and 560 the narrow one.
    EXPECT_EQ(name->frame()->isNarrow(), GetParam() < 600);
    QTest::keyClicks(name->nameField()->field(), u"   "_s);
    EXPECT_FALSE(nextReady(name->frame()));
    EXPECT_EQ(name->nameField()->error()->text(), u"Please enter your name"_s);
    name->nameField()->field()->clear();
    QTest::keyClicks(name->nameField()->field(), u"Jordan Reyes"_s);
    EXPECT_TRUE(nextReady(name->frame()));
    screenshot(u"1_name"_s);
    click(name->frame()->nextButton());

    auto *survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    // The content may grow to 870 in the 1280 run and stays at 600 in the other two.
    EXPECT_EQ(survey->frame()->contentMaxWidth(), GetParam() >= 870 ? 870 : 600);
    click(survey->tile(u"referrer"_s, u"others"_s));
    EXPECT_TRUE(survey->specifyField()->isVisible());
    // Blanks go in first and the other two questions are answered next, so at the check below the
    // missing text is the one thing that holds the step back.
    QTest::keyClicks(survey->specifyField()->field(), u"  "_s);
    click(survey->tile(u"practicing"_s, u"legal"_s));
    click(survey->tile(u"volume"_s, u"50_500"_s));
    EXPECT_FALSE(survey->canProceed()) << "Others needs a text";
    QTest::keyClicks(survey->specifyField()->field(), u"A colleague"_s);
    // Each choice is saved on its own, so the step is left once its answers are complete and no
    // save is running.
    ASSERT_TRUE(test::waitUntil([&] { return survey->canProceed() && idle(); }));
    screenshot(u"2_survey"_s);
    click(survey->frame()->nextButton());

    auto *firm = waitForStep<FirmNamePage>();
    ASSERT_TRUE(firm);
    EXPECT_EQ(firm->titleText(), u"What is your law firm name?"_s);
    // One letter typed and erased leaves the field empty but edited, and the error appears without
    // any press of Next.
    QTest::keyClicks(firm->nameField()->field(), u"x"_s);
    QTest::keyClick(firm->nameField()->field(), Qt::Key_Backspace);
    EXPECT_EQ(firm->nameField()->error()->text(), u"Please enter law firm name"_s);
    QTest::keyClicks(firm->nameField()->field(), u"Reyes Law"_s);
    screenshot(u"3_firm"_s);
    click(firm->frame()->nextButton());

    auto *mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    auto *panel = mail->panel();
    QTest::keyClicks(panel->emailField(), u"jordan@reyeslaw.test "_s);
    EXPECT_FALSE(panel->sendButton()->isEnabled()) << "a trailing blank is no address";
    QTest::keyClick(panel->emailField(), Qt::Key_Backspace);
    ASSERT_TRUE(panel->sendButton()->isEnabled());
    EXPECT_EQ(panel->sendButton()->text(), u"Send Code"_s);
    click(panel->sendButton());
    // The code field is read-only until a code has been sent; at that moment the address is locked
    // instead and the countdown starts at 30.
    ASSERT_TRUE(test::waitUntil([&] { return !panel->codeField()->isReadOnly(); }));
    EXPECT_TRUE(panel->emailField()->isReadOnly());
    EXPECT_EQ(panel->sendButton()->text(), u"30s"_s);
    clock->advance(std::chrono::seconds(3));
    ASSERT_TRUE(test::waitUntil([&] { return panel->sendButton()->text() == u"27s"_s; }));
    screenshot(u"4_email"_s);

    // Leaving the step and coming back ten seconds later: the countdown went on meanwhile.
    click(mail->frame()->leadingButton());
    ASSERT_TRUE(waitForStep<FirmNamePage>());
    clock->advance(std::chrono::seconds(10));
    click(step<FirmNamePage>()->frame()->nextButton());
    // A new page with a new panel; the pointers from before the detour are no longer valid.
    mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    panel = mail->panel();
    // 30 - 3 - 10 = 17: the new panel counts from the sending time kept in the wizard's state and
    // does not start again at 30. The address and its lock come back too.
    ASSERT_TRUE(test::waitUntil([&] { return panel->sendButton()->text() == u"17s"_s; }));
    EXPECT_EQ(panel->emailField()->text(), u"jordan@reyeslaw.test"_s);
    EXPECT_TRUE(panel->emailField()->isReadOnly());
    // The remaining 17 seconds bring the countdown to its end, which offers a resend and unlocks
    // the address.
    clock->advance(std::chrono::seconds(17));
    ASSERT_TRUE(test::waitUntil([&] { return panel->sendButton()->text() == u"Resend"_s; }));
    EXPECT_FALSE(panel->emailField()->isReadOnly());

    // A wrong code must be asked for again; the right one verifies and moves on after a short pause.
    QTest::keyClicks(panel->codeField(), u"000000"_s);
    click(panel->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->message(), u"Verification failed"_s);
    click(dialog<NoticeDialog>()->okButton());
    // A refused code locks the code field again, so a new code has to be sent before anything can
    // be typed.
    ASSERT_TRUE(test::waitUntil([&] { return panel->codeField()->isReadOnly(); }));
    click(panel->sendButton());
    ASSERT_TRUE(test::waitUntil([&] { return !panel->codeField()->isReadOnly(); }));
    // The refused digits are still in the field, and the new code would be typed behind them.
    panel->codeField()->clear();
    QTest::keyClicks(panel->codeField(), *service.store().emailCode(u"jordan@reyeslaw.test"_s));
    click(panel->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return panel->verifiedLine()->isVisible(); }));
    EXPECT_EQ(panel->verifyButton()->text(), u"Verified"_s);
    screenshot(u"4_email_verified"_s);
    EXPECT_EQ(step<EmailVerificationPage>(), mail) << "the move waits for the pause";
    // The move to the next step hangs on this delay, so it happens when the fake clock has passed
    // it, not before.
    clock->advance(std::chrono::milliseconds(EmailVerificationPage::kAdvanceDelayMs));

    auto *mobile = waitForStep<MobileVerificationPage>();
    ASSERT_TRUE(mobile);
    // No way back from here to the e-mail step.
    EXPECT_FALSE(mobile->frame()->leadingButton());
    click(mobile->verifyButton());
    EXPECT_TRUE(mobile->phoneError()->isVisible()) << "the form is checked on press";
    // The empty number was stopped in the form: no request went to the identity service.
    EXPECT_TRUE(service.journal().matching(u"identitytoolkit/*"_s).isEmpty());
    QTest::keyClicks(mobile->phoneField(), u"5550107788"_s);
    EXPECT_FALSE(mobile->phoneError()->isVisible());
    screenshot(u"5_mobile"_s);
    click(mobile->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
    EXPECT_FALSE(mobile->verifyButton()->isBusy()) << "the code was sent";
    EXPECT_FALSE(mobile->verifyButton()->text().isEmpty());
    screenshot(u"5_mobile_code"_s);
    QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), *service.identity().lastCode(u"+15550107788"_s));
    click(dialog<SmsCodeWindow>()->submitButton());

    auto *done = waitForStep<CongratulationsPage>();
    ASSERT_TRUE(done);
    // Comparing the filtered list as a whole demands exactly one registration, and "none" because
    // no invitation was opened in this run.
    EXPECT_TRUE(test::waitUntil([&] {
        return usageEvents().filter(u"vs_user__registered"_s) ==
               QStringList{u"vs_user__registered {\"invited_to\":\"none\"}"_s};
    }));
    screenshot(u"6_congratulations"_s);
    click(done->skipButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SkipReportSetupDialog>() != nullptr; }));
    screenshot(u"6_skip"_s);
    // Cancel closes the dialog and leaves the wizard where it is; the same dialog's skip button,
    // further down, is what leads to the cases.
    click(dialog<SkipReportSetupDialog>()->cancelButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SkipReportSetupDialog>() == nullptr; }));
    EXPECT_EQ(router->location(), u"/signup"_s);

    // Back to step 5: the account's number, split, read-only and verified.
    screen->bloc()->add(NavigateToPreviousPageEvent{});
    mobile = waitForStep<MobileVerificationPage>();
    ASSERT_TRUE(mobile);
    // The field is filled from the account's stored +15550107788, which is split into the code and
    // the ten digits.
    ASSERT_TRUE(test::waitUntil([&] { return mobile->phoneField()->text() == u"5550107788"_s; }));
    EXPECT_EQ(mobile->countryCode(), u"+1"_s);
    EXPECT_FALSE(mobile->phoneField()->isEnabled());
    EXPECT_FALSE(mobile->verifyButton()->isEnabled());
    EXPECT_EQ(mobile->verifyButton()->text(), u"Verified"_s);
    screen->bloc()->add(NavigateToCongratulationsPageEvent{});
    done = waitForStep<CongratulationsPage>();
    ASSERT_TRUE(done);
    click(done->skipButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SkipReportSetupDialog>() != nullptr; }));
    click(dialog<SkipReportSetupDialog>()->skipButton());
    EXPECT_EQ(router->location(), u"/home/cases"_s);
}

// The widths lie on either side of both limits: 560 is below 600, 800 is between 600 and 870, and
// 1280 is above 870.
INSTANTIATE_TEST_SUITE_P(Widths, SignupStepsTest, ::testing::Values(1280, 800, 560),
                         [](const auto &width) { return std::to_string(width.param) + "px"; });

// The panel's first countdown report is handled a second after it was made, as on a busy machine.
class LateCountdownHandling final : public BlocObserver {
public:
    // Takes the place of the global observer for its own lifetime and remembers the one before,
    // which the destructor puts back. Such objects must therefore end in reverse order of their
    // creation.
    explicit LateCountdownHandling(test::FakeClock &clock)
        : m_clock(clock)
        , m_previous(BlocObserver::global())
    {
        BlocObserver::setGlobal(this);
    }
    ~LateCountdownHandling() override { BlocObserver::setGlobal(m_previous); }
    void onEvent(BlocBase &bloc, const QString &text) override
    {
        // The earlier observer is still told of the event, before the clock moves.
        if (m_previous)
            m_previous->onEvent(bloc, text);
        if (!m_moved && text.contains(u"Countdown"_s)) {
            // Set before the clock moves, since advancing can fire timers whose events come back
            // into this method and would move it again.
            m_moved = true;
            m_clock.advance(std::chrono::seconds(1));
        }
    }

private:
    test::FakeClock &m_clock;
    bool m_moved = false;
    BlocObserver *m_previous;
};

TEST_F(SignupScreensTest, TheCountdownRunsFromTheSendingHoweverLateItsReportsAreHandled)
{
    openWizard(1280);
    screen->bloc()->add(AnswerQuestionAndNavigateEvent{.questionId = u"user_name"_s,
                                                       .optionId = u"name_input"_s,
                                                       .customValue = u"Robin Vale"_s,
                                                       .nextPage = SignupPage::emailVerification});
    auto *mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    auto *panel = mail->panel();
    QTest::keyClicks(panel->emailField(), u"jordan@reyeslaw.test"_s);
    // Put in place after the typing and right before the sending, so the first countdown event it
    // sees belongs to this code.
    LateCountdownHandling late(*clock);
    click(panel->sendButton());
    ASSERT_TRUE(test::waitUntil([&] { return state() && state()->emailVerificationCountdownStartTime; }));
    // A copy, because later events replace the state it was read from.
    const QDateTime sent = *state()->emailVerificationCountdownStartTime;
    ASSERT_TRUE(test::waitUntil([&] { return panel->isCountdownRunning(); }));

    clock->advance(std::chrono::seconds(3));
    // Worked out anew at each poll from the clock and the sending time. With the three seconds
    // here and the late one after the sending, the button must read 26s; a countdown that merely
    // counted its own reports would be behind.
    const auto shown = [&]() -> QString { return QString::number(30 - sent.secsTo(clock->now())) + u's'; };
    ASSERT_TRUE(test::waitUntil([&] { return panel->sendButton()->text() == shown(); }))
        << panel->sendButton()->text().toStdString() << " instead of " << shown().toStdString();
    // The late report must not shift the start time either, or the countdown would be prolonged.
    EXPECT_EQ(state()->emailVerificationCountdownStartTime, sent);
}

TEST_F(SignupScreensTest, TheMobileNumberFieldTakesStrayKeysPastesAndTheKeyboardBackAfterAnError)
{
    openWizard(1280);
    screen->bloc()->add(NavigateToMobileVerificationPageEvent{});
    auto *mobile = waitForStep<MobileVerificationPage>();
    ASSERT_TRUE(mobile);
    QWindow *keys = ui->window->windowHandle();
    QLineEdit *phone = mobile->phoneField();
    QTest::mouseClick(phone, Qt::LeftButton);
    QTest::keyClicks(phone, u"5550107788"_s);
    // With the whole number selected, an ordinary field would replace it with the next key typed,
    // so a letter and a blank are the hardest case.
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_X);
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_EQ(phone->text(), u"5550107788"_s) << "a key that is no digit leaves the number";

    // Pasted over the selected number, "+44 7700 900123" is taken apart: the code goes to the
    // country selector and the digits, without blanks, to the field.
    QGuiApplication::clipboard()->setText(u"+44 7700 900123"_s);
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(phone->text(), u"7700900123"_s);
    EXPECT_EQ(mobile->countryCode(), u"+44"_s);
    EXPECT_EQ(mobile->countryCodeSection()->selectedCountryCode(), u"+44"_s);

    // A refused code: the error closed with Return gives the keyboard back to the number.
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
    EXPECT_TRUE(service.identity().lastCode(u"+447700900123"_s).has_value()) << "sent with the pasted code";
    QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), u"000000"_s);
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    QTest::keyClick(keys, Qt::Key_Return);
    // No overlay at all: the code window has gone along with the error above it.
    ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
    EXPECT_TRUE(phone->hasFocus());
    // This Return has no target but the focused widget, so a new code window proves that the
    // number really got the keyboard back.
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }))
        << "Return verifies again";
}

// A click on Verify leaves the keyboard on the button, which the spinner then hides while the code is
// checked: the error that follows is still about the number.
TEST_F(SignupScreensTest, AfterARefusedCodeTheKeyboardIsBackInTheNumberHoweverVerifyWasPressed)
{
    openWizard(1280);
    screen->bloc()->add(NavigateToMobileVerificationPageEvent{});
    auto *mobile = waitForStep<MobileVerificationPage>();
    ASSERT_TRUE(mobile);
    QWindow *keys = ui->window->windowHandle();
    QLineEdit *phone = mobile->phoneField();
    click(phone);
    QTest::keyClicks(phone, u"5550107788"_s);

    struct Way {
        const char *name;
        std::function<void()> press;
    };
    // Return first: it needs the keyboard in the number, where each round must have left it.
    const Way verifyWays[] = {
        {"Return in the number",
         [&] {
             ASSERT_TRUE(phone->hasFocus());
             QTest::keyClick(keys, Qt::Key_Return);
         }},
        {"a click on Verify", [&] { click(mobile->verifyButton()); }},
    };
    const Way closeWays[] = {
        {"closed with Return", [&] { QTest::keyClick(keys, Qt::Key_Return); }},
        {"closed with Escape", [&] { QTest::keyClick(keys, Qt::Key_Escape); }},
        {"closed by a click on OK", [&] { click(dialog<NoticeDialog>()->okButton()); }},
    };
    // Two ways to verify times three ways to close make six rounds on the same page. Each relies
    // on the one before having left the number unchanged and no overlay open.
    for (const auto &verify : verifyWays) {
        for (const auto &close : closeWays) {
            SCOPED_TRACE(verify.name);
            SCOPED_TRACE(close.name);
            verify.press();
            ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
            QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), u"000000"_s);
            QTest::keyClick(keys, Qt::Key_Return);
            ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
            close.press();
            ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
            // The focus may return a moment after the overlay has closed, so it is waited for.
            EXPECT_TRUE(test::waitUntil([&] { return phone->hasFocus(); }))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : std::string("no focus"));
            EXPECT_EQ(phone->text(), u"5550107788"_s);
        }
    }
}

TEST_F(SignupScreensTest, TheLayoutSwitchesAtSixHundredPixels)
{
    // Starts one pixel below the limit; 600 already counts as wide. The resizes go back and forth
    // so that a page is seen switching in both directions.
    openWizard(599);
    auto *name = step<UserNamePage>();
    EXPECT_TRUE(name->frame()->isNarrow());
    EXPECT_TRUE(name->frame()->bottomRow()->isVisible());
    EXPECT_FALSE(name->frame()->narrowNextButton()->isEnabled()) << "always shown, enabled with a name";
    ui->window->resize(600, 800);
    ASSERT_TRUE(test::waitUntil([&] { return !name->frame()->isNarrow(); }));
    EXPECT_FALSE(name->frame()->bottomRow()->isVisible());

    screen->bloc()->add(NavigateToMobileVerificationPageEvent{});
    auto *mobile = waitForStep<MobileVerificationPage>();
    ASSERT_TRUE(mobile);
    EXPECT_EQ(mobile->verifyButton()->text(), u"Verify"_s);
    EXPECT_TRUE(test::waitUntil([&] { return mobile->verifyButton()->width() == 130; }));
    ui->window->resize(599, 800);
    ASSERT_TRUE(test::waitUntil([&] { return mobile->isNarrow(); }));
    // The narrow layout has the longer label, the wide one a short label on a button 130 pixels
    // wide.
    EXPECT_EQ(mobile->verifyButton()->text(), u"Verify Mobile Number"_s);

    screen->bloc()->add(NavigateToCongratulationsPageEvent{});
    auto *done = waitForStep<CongratulationsPage>();
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->bottomBar()->isVisible());
    ui->window->resize(600, 800);
    ASSERT_TRUE(test::waitUntil([&] { return !done->isNarrow(); }));
    EXPECT_FALSE(done->bottomBar()->isVisible());
    EXPECT_TRUE(done->createReportButton()->isVisible());
    click(done->createReportButton());
    // The first report needs the sign-in that this test never made: the route sends to it.
    EXPECT_TRUE(router->location().contains(u"create-report"_s)) << router->location().toStdString();
}

// The narrow layout sends the visitor id and the invited address as the wide one does.
TEST_F(SignupScreensTest, ANarrowWindowKeepsTheVisitorIdAndTheInvitedEmail)
{
    openWizard(480);
    scope->bindVisitorInfoBloc()->add(CacheVisitorIdEvent{u"visitor-77"_s});
    scope->bindVisitorInfoBloc()->add(GetBoundEmailByTokenEvent{local::demoInvitationTokens().group});
    // Both pieces arrive through separate events, and both must be there before the name is sent,
    // since the profile saved by that step is the one checked.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *info = std::get_if<BindVisitorInfoUpdatedState>(&scope->bindVisitorInfoBloc()->state());
        return info && info->details && info->websiteVisitorId;
    }));
    auto *name = step<UserNamePage>();
    QTest::keyClicks(name->nameField()->field(), u"Pat Lee"_s);
    click(name->frame()->narrowNextButton());
    ASSERT_TRUE(waitForStep<SurveyPage>());
    const auto &profile = service.store().data().signupProfiles.last().fields;
    EXPECT_EQ(profile.value(u"website_visitor_id"_s).toString(), u"visitor-77"_s);
    EXPECT_EQ(profile.value(u"email"_s).toString(), u"paralegal@demo.vesparo.test"_s);
    // The invited address counts as verified without a mailed code.
    EXPECT_TRUE(state()->emailVerified);
}

// Choices made faster than the service answers: every save carries every answer before it, and a late
// answer rolls nothing back.
TEST_F(SignupScreensTest, OverlappingSurveySavesKeepEveryAnswer)
{
    openWizard(1280);
    auto *name = step<UserNamePage>();
    QTest::keyClicks(name->nameField()->field(), u"Jordan Reyes"_s);
    click(name->frame()->nextButton());
    auto *survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    // Drops the save made by the name step, so the three requests counted below are those of the
    // three choices.
    service.journal().clear();
    // The first answer's save is slow; an unordered client would see the second answer first.
    service.injectFault({.path = u"signup/profile/{id}"_s, .delayMs = 400});
    click(survey->tile(u"practicing"_s, u"medical"_s));
    click(survey->tile(u"volume"_s, u"500_plus"_s));
    click(survey->tile(u"referrer"_s, u"chatgpt"_s));
    // The tile is checked at once, while the first save is still being held back.
    EXPECT_TRUE(survey->tile(u"volume"_s, u"500_plus"_s)->isChecked());
    ASSERT_TRUE(test::waitUntil(
        [&] { return idle() && service.journal().matching(u"signup/profile/{id}"_s).size() == 3; }));
    const auto saves = service.journal().matching(u"signup/profile/{id}"_s);
    // The second save repeats the first answer and the third holds all three, so whichever is
    // stored last is complete.
    EXPECT_EQ(bodyOf(saves[1]).value(u"practicing"_s).toString(), u"medical"_s);
    EXPECT_EQ(bodyOf(saves[2]).value(u"practicing"_s).toString(), u"medical"_s);
    EXPECT_EQ(bodyOf(saves[2]).value(u"volume"_s).toString(), u"500_plus"_s);
    EXPECT_EQ(bodyOf(saves[2]).value(u"referrer"_s).toString(), u"chatgpt"_s);
    const auto &stored = service.store().data().signupProfiles.last().fields;
    EXPECT_EQ(stored.value(u"practicing"_s).toString(), u"medical"_s);
    EXPECT_EQ(stored.value(u"volume"_s).toString(), u"500_plus"_s);
    EXPECT_EQ(state()->profilePayload.practicing, u"medical"_s);
    EXPECT_EQ(state()->profilePayload.volume, u"500_plus"_s);
    EXPECT_EQ(state()->profilePayload.referrer, u"chatgpt"_s);
    EXPECT_EQ(state()->practiceType, PracticeType::medical);
    EXPECT_TRUE(survey->tile(u"practicing"_s, u"medical"_s)->isChecked());
    EXPECT_TRUE(survey->tile(u"referrer"_s, u"chatgpt"_s)->isChecked());
}

TEST_F(SignupScreensTest, AFailedSaveShowsTheErrorAndKeepsThePage)
{
    openWizard(1280);
    auto *name = step<UserNamePage>();
    QTest::keyClicks(name->nameField()->field(), u"Jordan Reyes"_s);
    // This is the path of the first save, which has no profile id yet; later saves go to
    // signup/profile/{id}.
    service.injectFault({.path = u"signup/profile"_s, .status = 503, .reason = "Service Unavailable"});
    click(name->frame()->nextButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Error"_s);
    EXPECT_EQ(dialog<NoticeDialog>()->message(), u"503 Service Unavailable"_s);
    EXPECT_EQ(step<UserNamePage>(), name);
    // The button comes back after the error, so the name still in the field can be sent again.
    ASSERT_TRUE(test::waitUntil([&] { return name->frame()->nextButton()->isEnabled(); }));
    EXPECT_EQ(name->nameField()->field()->text(), u"Jordan Reyes"_s);
}

// A failed save or import stops the set-up: no registration, no congratulations; another try finishes it.
TEST_F(SignupScreensTest, AFailedImportStopsAndOffersAnotherTry)
{
    openWizard(1280);
    answerUpToTheMobileStep(u"legal"_s);
    // Injected after the earlier steps, so the sign-in by number works and the import that follows
    // it is what fails.
    service.injectFault({.path = u"signup/users/{uid}/profile/{id}/import"_s, .status = 500});
    verifyNumber(u"5550108899"_s);
    auto *mobile = step<MobileVerificationPage>();
    ASSERT_TRUE(test::waitUntil([&] { return mobile->stage() == MobileVerificationPage::Stage::failed; }));
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_TRUE(mobile->retryRow()->isVisible());
    EXPECT_FALSE(mobile->isSetupViewShown());
    settle(); // asserting that the set-up does not go on takes a wait
    EXPECT_EQ(step<MobileVerificationPage>(), mobile);
    EXPECT_TRUE(usageEvents().filter(u"vs_user__registered"_s).isEmpty());
    click(dialog<NoticeDialog>()->okButton());

    // The retry picks up at the set-up: the number is already verified, no new code is asked for,
    // and the fault was used up by the first import.
    click(mobile->retryButton());
    ASSERT_TRUE(waitForStep<CongratulationsPage>());
    // Exactly one registration in spite of two attempts, and the locally kept profile id is
    // cleared once the import is through.
    EXPECT_TRUE(test::waitUntil([&] { return usageEvents().filter(u"vs_user__registered"_s).size() == 1; }));
    EXPECT_FALSE(preferences->getLocalProfileId());
}

// A number that already had an account: "Welcome Back!", and nothing is set up behind it.
TEST_F(SignupScreensTest, AnExistingNumberIsWelcomedBackWithoutTheSetUp)
{
    openWizard(1280);
    answerUpToTheMobileStep(u"legal"_s);
    const auto &second = local::secondAccount();
    // mid(2) cuts the "+1" from the stored number, because verifyNumber() puts it back when it
    // needs it.
    verifyNumber(second.phone.mid(2), second.smsCode);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Welcome Back!"_s);
    // Counted once the dialog is up, so loads that belong to the sign-in itself do not matter;
    // just a later one would change the number.
    const qsizetype settingsLoads = received(u"users/{uid}/setting"_s).size();
    settle(); // asserting that nothing runs behind the dialog takes a wait
    EXPECT_FALSE(step<MobileVerificationPage>()->isSetupViewShown());
    EXPECT_EQ(received(u"users/{uid}/setting"_s).size(), settingsLoads);
    EXPECT_TRUE(received(u"signup/users/*"_s).isEmpty()) << "nothing is imported";
    EXPECT_TRUE(usageEvents().filter(u"vs_user__registered"_s).isEmpty());
    EXPECT_FALSE(preferences->getLocalProfileId()) << "the next person here starts afresh";
    click(dialog<NoticeDialog>()->okButton());
    EXPECT_EQ(router->location(), u"/home/cases"_s);
}

// A failed binding of the invitation, or a failed reload of the settings, does not stall the set-up.
TEST_F(SignupScreensTest, TheSetUpGoesOnWhenTheReloadOrTheBindingFails)
{
    openWizard(1280);
    scope->bindVisitorInfoBloc()->add(GetBoundEmailByTokenEvent{local::demoInvitationTokens().group});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *info = std::get_if<BindVisitorInfoUpdatedState>(&scope->bindVisitorInfoBloc()->state());
        return info && info->details;
    }));
    answerUpToTheMobileStep(u"medical"_s);
    service.injectFault(
        {.path = u"users/{uid}/invitations/acquire"_s, .status = 500, .reason = "Internal Server Error"});
    // The import's answer is held back until the reload that follows it has been made to fail as well.
    service.injectFault({.path = u"signup/users/{uid}/profile/{id}/import"_s, .delayMs = 300});
    verifyNumber(u"5550102233"_s);
    // The import has been received but its answer is still held back. Now the settings fault can
    // be set: put in place earlier, it could be spent on a load made before the import.
    ASSERT_TRUE(
        test::waitUntil([&] { return !received(u"signup/users/{uid}/profile/{id}/import"_s).isEmpty(); }));
    service.injectFault({.path = u"users/{uid}/setting"_s, .status = 500});
    ASSERT_TRUE(waitForStep<CongratulationsPage>());
    // None left over, so the set-up really ran into the failures and did not merely miss them.
    EXPECT_EQ(service.faults().pending(), 0) << "both failures were met";
    EXPECT_TRUE(test::waitUntil([&] {
        // The registration still names the group, although binding the invitation failed.
        return usageEvents().filter(u"vs_user__registered"_s) ==
               QStringList{u"vs_user__registered {\"invited_to\":\"group\"}"_s};
    }));
    EXPECT_TRUE(presenter->shown.contains(u"500 Internal Server Error"_s))
        << presenter->shown.join(u'|').toStdString();
}

TEST(SignupMobileNumber, SplitsAStoredNumberIntoCodeAndDigits)
{
    const struct {
        QString number;
        QString code;
        QString digits;
    } cases[] = {
        {u"+447700900123"_s, u"+44"_s, u"7700900123"_s}, {u"+16845551234"_s, u"+1"_s, u"6845551234"_s},
        {u"+1-6845551234"_s, u"+1-684"_s, u"5551234"_s}, {u"+99912345"_s, u"+9991"_s, u"2345"_s},
        {u"5551234"_s, u"+33"_s, u"5551234"_s},
    };
    // The second and third cases depend on this entry: with it in the list, "+1684..." must still
    // split after "+1", while the hyphenated "+1-684..." takes the longer code.
    ASSERT_TRUE(CountryCodeSection::countryCodes().contains(u"+1-684"_s));
    for (const auto &c : cases) {
        // The second argument is the code used for a number without a plus: "5551234" keeps all
        // its digits and gets "+33".
        const auto split = MobileVerificationPage::parsePhoneNumber(c.number, u"+33"_s);
        EXPECT_EQ(split.countryCode, c.code) << c.number.toStdString();
        EXPECT_EQ(split.digits, c.digits) << c.number.toStdString();
    }
}

} // namespace
} // namespace vesparo
