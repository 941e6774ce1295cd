// The sign-in pages in the real window, driving the real sign-in holder against the local service.
// Screenshots of the pages at both widths are written when VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_tests --gtest_filter='*SignInScreenshots*'
#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "data/services/phone_validation_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/auth/logo_app_bar.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/login/country_code_section.h"
#include "presentation/login/login_screen.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"
#include "utils/focus_ring.h"
#include "utils/my_light_theme.h"
#include "utils/url_launcher.h"

#include "support/screenshots.h"
#include "support/session_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Request paths, used both to look up what the service received and to aim an injected fault.
const QString kSendCode = u"identitytoolkit/v1/accounts:sendVerificationCode"_s;
const QString kSignIn = u"identitytoolkit/v1/accounts:signInWithPhoneNumber"_s;

// The demo number without its "+1".
QString demoDigits() { return local::demoAccount().phone.mid(2); }

// The whole window over an in-process local service with the demo seed, signed out, at one width.
class SignInScreensTest : public test::SessionFixture, public ::testing::WithParamInterface<int> {
protected:
    // Everything the application looks up is in place before a test body runs. The window itself
    // comes later, in `start`, so a test can first prepare the service or store a session.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
        // Links are recorded in `opened` instead of opening a browser, and reported as opened.
        setExternalUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void TearDown() override
    {
        // The reverse of `start`: the window goes first, then the fixture's hold on the holders,
        // both before the base class takes its services down. The opener is cleared because its
        // lambda captures `this`, which does not outlive the test.
        window.reset();
        scope.reset();
        setExternalUrlOpener({});
        SessionFixture::TearDown();
    }

    int width() const { return GetParam(); }

    // Shows the window once the sign-in state is known; signed out it is on the start page.
    void start(bool signedOut = true)
    {
        scope = std::make_shared<AppScope>();
        window = std::make_unique<MyApp>(scope);
        // Dialogs then open and close without a transition, so `expectFormReady` can look for an
        // empty overlay right after a click on "Cancel".
        window->overlay()->setAnimated(false);
        window->resize(width(), 800);
        window->show();
        // Keyboard focus counts only in the active window: `hasFocus` and
        // `QApplication::focusWidget` in the tests below depend on this.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(test::waitUntil([&] { return window->router() && window->router()->hasLocation(); }));
        // With a stored session the start page shows a spinner, so there are no buttons to wait
        // for. The journal is kept too, so that the caller can check what the start-up itself
        // sent.
        if (!signedOut)
            return;
        ASSERT_EQ(location(), u"/auth"_s);
        ASSERT_TRUE(test::waitForAnimations(window.get()));
        // The page's layout settles over a few turns of the event loop (the window's first show, then
        // the page's): wait until both buttons stand at their size in the middle.
        ASSERT_TRUE(test::waitUntil([&] { return choiceLaidOut(); }));
        // Requests made during start-up are dropped, so the counts in the tests start from zero.
        service.journal().clear();
    }

    // Whether both buttons are visible, at their full size and centred. One pixel of tolerance
    // covers integer rounding: in a 1280 wide window, a 200 wide button placed at 540 has its
    // centre at 540 + 99 = 639, while the middle is 640.
    bool choiceLaidOut() const
    {
        AuthChoiceScreen *screen = choice();
        if (!screen)
            return false;
        for (QPushButton *button : {screen->signUpButton(), screen->signInButton()}) {
            const QPoint centre = button->mapTo(window.get(), button->rect().center());
            if (!button->isVisible() ||
                button->size() != QSize(AuthChoiceScreen::kButtonWidth, AuthChoiceScreen::kButtonHeight) ||
                std::abs(centre.x() - width() / 2) > 1)
                return false;
        }
        return true;
    }

    QString location() const { return window->router()->location(); }
    // Null when the current page is of another type, so `choice()` and `login()` also tell which
    // page is showing.
    template <typename T> T *page() const { return qobject_cast<T *>(window->routerView()->page()); }
    AuthChoiceScreen *choice() const { return page<AuthChoiceScreen>(); }
    LoginScreen *login() const { return page<LoginScreen>(); }

    // Looks at the topmost route only. An empty overlay and a dialog of another type both give
    // null, which lets callers poll this until the dialog they expect is on top.
    template <typename T> T *topDialog() const
    {
        auto *route = window->overlay()->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    // From the start page to the form, which must show.
    void openLogin()
    {
        // Nothing is awaited here: the click has to bring up the form before it returns.
        ASSERT_TRUE(choice());
        QTest::mouseClick(choice()->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(login());
        ASSERT_TRUE(login()->isShowingForm());
    }

    // Types a number and presses "Sign In"; the code window is awaited when one should open.
    SmsCodeWindow *requestCode(const QString &digits, bool expectWindow = true)
    {
        LoginScreen *screen = login();
        if (!screen)
            return nullptr;
        // Digits left from an earlier attempt are removed first, as typing would add to them. The
        // chosen dialling code stays as it is.
        screen->phoneField()->clear();
        QTest::keyClicks(screen->phoneField(), digits);
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
        // For attempts that should fail, or whose busy state is wanted: the caller does its own
        // waiting. The null returned here says nothing about the outcome.
        if (!expectWindow)
            return nullptr;
        SmsCodeWindow *sms = nullptr;
        // A timeout gives null rather than a failed assertion, since ASSERT macros work only in
        // functions returning void. Callers that go on to use the window assert on the pointer.
        return test::waitUntil([&] { return (sms = topDialog<SmsCodeWindow>()) != nullptr; }) ? sms : nullptr;
    }

    // An empty `code` types nothing, so whatever the field already holds is submitted.
    void submitCode(SmsCodeWindow *sms, const QString &code)
    {
        QTest::keyClicks(sms->codeField(), code);
        QTest::mouseClick(sms->submitButton(), Qt::LeftButton);
    }

    // The error dialog's text, after which it is closed with "OK".
    QString takeErrorDialog()
    {
        NoticeDialog *notice = nullptr;
        // On a timeout the caller gets a text that matches no expected message, so its comparison
        // fails and shows the reason.
        if (!test::waitUntil([&] { return (notice = topDialog<NoticeDialog>()) != nullptr; }))
            return u"(no error dialog)"_s;
        EXPECT_EQ(notice->title(), u"Error"_s);
        EXPECT_FALSE(window->overlay()->topRoute()->options().dismissible);
        // Copied before the click, because "OK" takes the dialog away.
        const QString text = notice->message();
        QTest::mouseClick(notice->okButton(), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return !topDialog<NoticeDialog>(); }))
            << "the error dialog stays open";
        return text;
    }

    // After a failure the form is back, usable, with no window over it.
    void expectFormReady()
    {
        // Stops here when another page is showing, since the lines below use the form. The caption
        // is checked as well because the button has no text while it is busy.
        ASSERT_TRUE(login());
        EXPECT_TRUE(login()->isShowingForm());
        EXPECT_FALSE(login()->isLoading());
        EXPECT_TRUE(login()->signInButton()->isEnabled());
        EXPECT_EQ(login()->signInButton()->text(), u"Sign In"_s);
        EXPECT_EQ(window->overlay()->topRoute(), nullptr);
    }

    bool waitForLocation(const QString &expected)
    {
        // Twice the default wait: after a sign-in the router moves on only once the code is
        // exchanged and the settings have loaded.
        return test::waitUntil([&] { return location() == expected; }, std::chrono::seconds(10));
    }

    // Shared with the window; tests reach the holders through it to watch states and add events.
    std::shared_ptr<AppScope> scope;
    std::unique_ptr<MyApp> window;
    QList<QUrl> opened;
};

// Runs each test at both widths and puts the width in its name, such as "1280px". The generated
// suffix may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widths, SignInScreensTest, ::testing::Values(1280, 800),
                         [](const auto &instance) { return std::to_string(instance.param) + "px"; });

// The whole path without a failure, from the start page to the first module, including the short
// busy states on the way.
TEST_P(SignInScreensTest, ChoiceThenLoginSignsInWithTheSmsCodeAndLandsOnTheFirstModule)
{
    start();
    // From here on `start` is the page and hides the fixture's method of that name, so the window
    // must already be up.
    AuthChoiceScreen *start = choice();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->title()->text(), u"Welcome to Vesparo"_s);
    EXPECT_EQ(start->subtitle()->text(), u"Choose how you'd like to get started"_s);
    EXPECT_EQ(start->signUpButton()->text(), u"Create New Account"_s);
    EXPECT_EQ(start->signInButton()->text(), u"Sign In"_s);
    for (QPushButton *button : {start->signUpButton(), start->signInButton()}) {
        EXPECT_EQ(button->size(), QSize(AuthChoiceScreen::kButtonWidth, AuthChoiceScreen::kButtonHeight));
        const QPoint centre = button->mapTo(window.get(), button->rect().center());
        EXPECT_NEAR(centre.x(), width() / 2, 1) << "centred";
    }
    // The signal is sent directly instead of aiming a click at the words; the opener from `SetUp`
    // catches the address.
    Q_EMIT start->privacyLink()->linkActivated(u"privacy"_s);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AppConfig::instance().privacyPolicyUrl())});

    openLogin();
    EXPECT_EQ(location(), u"/login"_s);
    LoginScreen *form = login();
    EXPECT_EQ(form->selectedCountryCode(), u"+1"_s);
    EXPECT_LE(form->signInButton()->width(), LoginScreen::kFormMaxWidth);
    EXPECT_EQ(form->signInButton()->height(), 50);

    // The busy stretches can pass within one turn of the event loop on a loaded machine: the form is read
    // as each sign-in state arrives (after the form itself has taken it).
    bool busyWhileSendingCode = false;
    bool spinnerWhileSigningIn = false;
    // Context object of the connection below. Declared after the two flags, it is destroyed before
    // them, so the lambda never runs with references to flags that are gone.
    QObject watcher;
    // Qt calls slots in the order they were connected. The form is already open at this point, so
    // it handles a new state before this lambda reads it; connecting before `openLogin` would read
    // the form too early.
    QObject::connect(scope->authBloc().get(), &BlocBase::stateChanged, &watcher, [&] {
        const AuthState &state = scope->authBloc()->state();
        // All the signs of being busy must hold at the same moment: the state says loading, the
        // form agrees, and the button is disabled and without text.
        const auto *sending = std::get_if<AuthLoggingInState>(&state);
        if (sending && sending->isLoading && login() && login()->isLoading() &&
            !login()->signInButton()->isEnabled() && login()->signInButton()->text().isEmpty())
            busyWhileSendingCode = true;
        // The stretch between an accepted code and loaded settings. `login()` is checked for null
        // because the router may have left the page when a state arrives.
        const auto *in = std::get_if<AuthLoggedInState>(&state);
        if (in && !in->isUserSettingsLoaded && login() && !login()->isShowingForm())
            spinnerWhileSigningIn = true;
    });

    // Letters and separators never reach the field.
    QTest::keyClicks(form->phoneField(), u"(555) 555-0100"_s);
    // Ten of the fourteen typed characters remain. With "+1" in front they make the demo account's
    // number, which the code request is compared with below.
    EXPECT_EQ(form->phoneField()->text(), u"5555550100"_s);
    QTest::mouseClick(form->signInButton(), Qt::LeftButton);

    SmsCodeWindow *sms = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (sms = topDialog<SmsCodeWindow>()) != nullptr; }));
    EXPECT_TRUE(busyWhileSendingCode)
        << "busy, with a ring in place of the text, while the number is checked and the code sent";
    EXPECT_FALSE(window->overlay()->topRoute()->options().dismissible);
    EXPECT_TRUE(form->signInButton()->isEnabled()) << "enabled again once the code is sent";
    // One press makes one number check and one code request, in spite of the states passing in
    // between.
    EXPECT_EQ(received(u"users/validate/*"_s).size(), 1);
    ASSERT_EQ(received(kSendCode).size(), 1);
    EXPECT_EQ(bodyOf(received(kSendCode).front()).value(u"phoneNumber"_s).toString(),
              local::demoAccount().phone);

    submitCode(sms, local::demoAccount().smsCode);
    ASSERT_TRUE(waitForLocation(u"/home/cases"_s)) << location().toStdString();
    EXPECT_TRUE(spinnerWhileSigningIn)
        << "the spinner stands in for the form while the code is exchanged and the settings load";
    // The session is in the store, so a later start can restore it.
    EXPECT_TRUE(store->entries.contains(u"AuthInfo"_s));
    EXPECT_FALSE(lines.filter(u"Logged in, continue to URL parameter"_s).size())
        << "no redirect_to: straight home";
}

// Failures at each step, one after another in the same window: every one must leave the form ready
// for the next attempt.
TEST_P(SignInScreensTest, SmsWindowErrorsAndAskingForANewCode)
{
    start();
    openLogin();

    // Refused before any code is sent: the number check and the code request itself. The chosen
    // dialling code goes directly in front of the digits.
    CountryCodeSection *codes = login()->countryCodeSection();
    // Setting the box from code is not a choice by the user, for which Qt sends `textActivated`,
    // so the signal is sent by hand to tell the form.
    codes->setSelectedCountryCode(u"+44"_s);
    Q_EMIT codes->textActivated(u"+44"_s);
    requestCode(u"7700900123"_s, false);
    EXPECT_EQ(takeErrorDialog(), u"Mobile number is not registered"_s);
    expectFormReady();
    // "+44" and "7700900123" joined without a separator. `value(0)` gives a default entry when
    // nothing was received, so the comparison fails instead of reading past the end.
    EXPECT_EQ(received(u"users/validate/*"_s).value(0).path, u"users/validate/+447700900123"_s);
    EXPECT_EQ(received(kSendCode).size(), 0);
    codes->setSelectedCountryCode(u"+1"_s);
    Q_EMIT codes->textActivated(u"+1"_s);

    // The number check passes this time and the code request fails. The fault serves one request:
    // the next attempt gets its code window.
    service.injectFault({.path = kSendCode, .status = 503});
    requestCode(demoDigits(), false);
    EXPECT_EQ(takeErrorDialog(), u"503 Service Unavailable"_s);
    expectFormReady();

    // "Cancel" sends nothing; "Sign In" again is how a new code is asked for.
    SmsCodeWindow *sms = requestCode(demoDigits());
    ASSERT_TRUE(sms);
    QTest::mouseClick(sms->cancelButton(), Qt::LeftButton);
    expectFormReady();
    // Still zero after three attempts: two never got a code window and the third was cancelled.
    EXPECT_EQ(received(kSignIn).size(), 0);

    struct Case {
        const char *name;
        QString code;
        // Without a fault the service itself refuses the code; with one, the given answer replaces
        // its own.
        std::optional<local::Fault> fault;
        QString error;
    };
    // The expected text is the status followed by the reason, or by the standard phrase when no
    // reason is given. The expired case sends the right code, so only the injected answer can
    // refuse it.
    const Case cases[] = {
        {"wrong code", u"000000"_s, std::nullopt, u"400 Bad Request"_s},
        {"empty code", QString(), std::nullopt, u"400 Bad Request"_s},
        {"expired code", local::demoAccount().smsCode,
         local::Fault{.path = kSignIn, .status = 400, .reason = "SESSION_EXPIRED"}, u"400 SESSION_EXPIRED"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is not cleared between cases, so each compares with the count before it: 0
        // becomes 1, then 2, then 3.
        const qsizetype exchanges = received(kSignIn).size();
        sms = requestCode(demoDigits());
        ASSERT_TRUE(sms);
        if (c.fault)
            service.injectFault(*c.fault);
        submitCode(sms, c.code);
        EXPECT_EQ(takeErrorDialog(), c.error);
        expectFormReady();
        // Must stop the test when it fails, since `back()` below needs an entry.
        ASSERT_EQ(received(kSignIn).size(), exchanges + 1);
        EXPECT_EQ(bodyOf(received(kSignIn).back()).value(u"code"_s).toString(), c.code)
            << "the code goes as typed, also when empty";
        // A refused code must leave no session behind for the next start.
        EXPECT_FALSE(store->entries.contains(u"AuthInfo"_s));
        EXPECT_EQ(location(), u"/login"_s);
    }

    // The last window's code was refused; a fresh code signs in.
    sms = requestCode(demoDigits());
    ASSERT_TRUE(sms);
    submitCode(sms, local::demoAccount().smsCode);
    EXPECT_TRUE(waitForLocation(u"/home/cases"_s)) << location().toStdString();
}

TEST_P(SignInScreensTest, AfterARefusedCodeTheKeyboardIsBackInTheNumberField)
{
    start();
    openLogin();
    // Keys sent to the window go to whichever widget has the focus, as from a real keyboard. Sent
    // to a widget they would reach it regardless, and the focus would not be tested.
    QWindow *keys = window->windowHandle();
    QLineEdit *phone = login()->phoneField();
    QTest::mouseClick(phone, Qt::LeftButton);
    ASSERT_TRUE(phone->hasFocus());
    // Typed only once: all four code requests of this test use these digits, so an error must also
    // leave the number as it was.
    QTest::keyClicks(phone, demoDigits());
    // A click on "Sign In" leaves the keyboard on that button, disabled while the code is checked: the error
    // is about the number all the same. Return after that round needs the keyboard in the number.
    for (const bool byClick : {false, true, false}) {
        SCOPED_TRACE(byClick ? "a click on Sign In" : "Return in the number");
        if (byClick)
            QTest::mouseClick(login()->signInButton(), Qt::LeftButton);
        else
            QTest::keyClick(keys, Qt::Key_Return);
        SmsCodeWindow *sms = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (sms = topDialog<SmsCodeWindow>()) != nullptr; }));
        // The window can be on top before its field has the focus, and the Return below goes to
        // the focused widget.
        ASSERT_TRUE(test::waitUntil([&] { return sms->codeField()->hasFocus(); }));
        QTest::keyClicks(sms->codeField(), u"000000"_s);
        QTest::keyClick(keys, Qt::Key_Return);
        NoticeDialog *error = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (error = topDialog<NoticeDialog>()) != nullptr; }));
        EXPECT_EQ(error->message(), u"400 Bad Request"_s);
        // Return alone must close the error dialog, without a click on "OK".
        QTest::keyClick(keys, Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->topRoute() == nullptr; }));
        // Awaited separately, as the focus may return after the overlay is empty. On failure the
        // message names the widget that has it instead.
        EXPECT_TRUE(test::waitUntil([&] { return phone->hasFocus(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("no focus"));
    }
    // The next Return asks for a new code, and that one signs in.
    QTest::keyClick(keys, Qt::Key_Return);
    SmsCodeWindow *sms = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (sms = topDialog<SmsCodeWindow>()) != nullptr; }));
    QTest::keyClicks(sms->codeField(), local::demoAccount().smsCode);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_TRUE(waitForLocation(u"/home/cases"_s)) << location().toStdString();
}

TEST_P(SignInScreensTest, AStrayKeyKeepsTheNumberAndAPastedCountryCodeChoosesTheCountry)
{
    start();
    openLogin();
    QWindow *keys = window->windowHandle();
    QLineEdit *phone = login()->phoneField();
    QTest::mouseClick(phone, Qt::LeftButton);
    QTest::keyClicks(phone, demoDigits());
    for (const Qt::Key stray : {Qt::Key_A, Qt::Key_Space, Qt::Key_Plus, Qt::Key_Minus}) {
        // With the whole number selected, a key that the field accepted would replace all of it,
        // so one stray letter could wipe the number.
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        // Makes sure the selection is there; without it the check below would not cover the
        // replacing.
        ASSERT_EQ(phone->selectedText(), demoDigits());
        QTest::keyClick(keys, stray);
        EXPECT_EQ(phone->text(), demoDigits()) << "key " << stray;
    }

    struct Case {
        const char *name;
        QString pasted;
        QString code;
        QString digits;
    };
    // In the second case both "+1" and "+1-684" match the start. Taking the longer leaves
    // "6331234"; taking the shorter would leave "6846331234". The last two cases find no usable
    // number, so both the code and the digits stay.
    const Case cases[] = {
        {"a code that matches chooses its country", u"+44 7700 900123"_s, u"+44"_s, u"7700900123"_s},
        {"the longest code wins", u"+1-684 633 1234"_s, u"+1-684"_s, u"6331234"_s},
        {"separators go", u"(555) 555-0100"_s, u"+1"_s, demoDigits()},
        {"an unknown code changes nothing", u"+999 123"_s, u"+1"_s, demoDigits()},
        {"no digits change nothing", u"call me"_s, u"+1"_s, demoDigits()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "+1" and the demo number, so a code chosen by the case before
        // cannot pass for this one's result.
        login()->countryCodeSection()->setSelectedCountryCode(u"+1"_s);
        Q_EMIT login()->countryCodeSection()->textActivated(u"+1"_s);
        phone->setText(demoDigits());
        QGuiApplication::clipboard()->setText(c.pasted);
        // Selecting first makes the paste replace the number instead of adding to it.
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(phone->text(), c.digits);
        // The form and the box each report a code, and a paste has to change both, or the request
        // would differ from what is on screen.
        EXPECT_EQ(login()->selectedCountryCode(), c.code);
        EXPECT_EQ(login()->countryCodeSection()->selectedCountryCode(), c.code);
    }

    // What is sent is the chosen code and the digits.
    login()->countryCodeSection()->setSelectedCountryCode(u"+1"_s);
    Q_EMIT login()->countryCodeSection()->textActivated(u"+1"_s);
    // Clearing keeps the focus in the field, so the paste and the Return below still reach it.
    phone->clear();
    QGuiApplication::clipboard()->setText(u"+44 7700 900123"_s);
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(takeErrorDialog(), u"Mobile number is not registered"_s);
    EXPECT_EQ(received(u"users/validate/*"_s).value(0).path, u"users/validate/+447700900123"_s);
}

TEST_P(SignInScreensTest, AStoredSessionWaitsOnTheStartPageUntilTheSettingsHaveLoaded)
{
    // Signs in before the window exists, which leaves a session in the store. The journal is then
    // cleared so that the last check sees only requests made by the start-up.
    signIn(local::demoAccount().phone, local::demoAccount().smsCode);
    service.journal().clear();
    // The settings are held at the service until the start page has been looked at: on a busy machine
    // they could otherwise arrive before the first look.
    service.injectFault({.path = u"users/{uid}/setting"_s, .method = "GET", .hold = true});
    start(false);
    ASSERT_EQ(location(), u"/auth"_s) << "not signed in for the router before the settings arrive";
    ASSERT_TRUE(choice());
    EXPECT_FALSE(choice()->isShowingChoice()) << "a spinner, not the choice";
    // Shows that the settings were asked for and are held. Releasing any earlier could come before
    // the request, which would then stay held.
    ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 1; }));
    EXPECT_EQ(location(), u"/auth"_s);
    service.releaseHeld();
    ASSERT_TRUE(waitForLocation(u"/home/cases"_s)) << location().toStdString();
    // The stored session was enough: no code was requested or exchanged again.
    EXPECT_TRUE(received(u"identitytoolkit/*"_s).isEmpty());
}

TEST_P(SignInScreensTest, TabReachesTheChoicesAndReturnPressesTheFocusedOne)
{
    start();
    AuthChoiceScreen *screen = choice();
    ASSERT_TRUE(screen);
    // At most 20 presses, so a button that Tab cannot reach fails the assertion below instead of
    // looping forever.
    for (int i = 0; i < 20 && QApplication::focusWidget() != screen->signInButton(); ++i)
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen->signInButton());

    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(location(), u"/login"_s);
}

// The third stop of Tab on the start page is the privacy link: the keyboard has to show it is there.
TEST_P(SignInScreensTest, TheThirdTabStopIsThePrivacyLinkWithTheRingAroundItsWords)
{
    start();
    AuthChoiceScreen *screen = choice();
    ASSERT_TRUE(screen);
    QLabel *link = screen->privacyLink();
    QList<QWidget *> stops;
    // Counts from a freshly opened page: the first Tab must land on the first button.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    // The extra parentheses are needed: the preprocessor would otherwise split the list at its
    // commas into several macro arguments.
    ASSERT_EQ(stops, (QList<QWidget *>{screen->signUpButton(), screen->signInButton(), link}));
    QWidget *ring = FocusRing::shownRing();
    ASSERT_TRUE(ring);
    // Both rectangles are brought into window coordinates, since the ring and the label need not
    // share a parent.
    const QRect around(ring->mapTo(window.get(), QPoint(0, 0)), ring->size());
    const QRect line(link->mapTo(window.get(), QPoint(0, 0)), link->size());
    const int words = link->fontMetrics().horizontalAdvance(u"View Privacy Policy"_s);
    // The width comes from the font, as the label may be wider than its text. For words 130 pixels
    // wide, a ring of 132 to 144 passes.
    EXPECT_NEAR(around.width(), words + 8, 6) << "around the words";
    EXPECT_NEAR(around.center().x(), line.center().x(), 2);
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    // One pixel in from the left edge at half height, where the ring's line must be. Window
    // coordinates serve as image coordinates here, which holds at a pixel ratio of 1.
    EXPECT_EQ(QColor(shot.pixel(around.left() + 1, around.center().y())),
              kMyLightTheme.color(kMyLightTheme.primary));
}

TEST_P(SignInScreensTest, RedirectTargetHoldingAnAmpersandSurvivesBothPages)
{
    start();
    // Left unencoded, the "&" would end `redirect_to` after "org-demo" and make "tab" a parameter
    // of its own.
    const QString target = u"/home/subscription?organization_id=org-demo&tab=plans"_s;
    // Signed out, the router sends the visitor to the start page with the target encoded once.
    window->router()->go(target);
    // Every address below is compared with this one encoding. Encoding it again on the way would
    // turn "%26" into "%2526" and fail.
    const QString encoded = encodeUriComponent(target);
    ASSERT_EQ(location(), u"/auth?redirect_to="_s + encoded);

    QTest::mouseClick(choice()->signUpButton(), Qt::LeftButton);
    EXPECT_EQ(location(), u"/signup?redirect_to="_s + encoded);
    // Reading the parameter back must give the target exactly as it was before encoding.
    EXPECT_EQ(window->router()->current().location.queryValue(u"redirect_to"_s), target);

    // Back to the start page by address, to follow the other button and then the form's own link
    // to the sign-up page.
    window->router()->go(u"/auth?redirect_to="_s + encoded);
    openLogin();
    EXPECT_EQ(location(), u"/login?redirect_to="_s + encoded);
    EXPECT_EQ(window->router()->current().location.queryValue(u"redirect_to"_s), target);
    Q_EMIT login()->signUpLink()->linkActivated(u"signup"_s);
    EXPECT_EQ(location(), u"/signup?redirect_to="_s + encoded);

    window->router()->go(u"/login?redirect_to="_s + encoded);
    SmsCodeWindow *sms = requestCode(demoDigits());
    ASSERT_TRUE(sms);
    submitCode(sms, local::demoAccount().smsCode);
    // The target is now the location itself, decoded, with both of its parameters.
    ASSERT_TRUE(waitForLocation(target)) << location().toStdString();
    EXPECT_TRUE(lines.contains(u"Logged in, continue to URL parameter: "_s + target))
        << lines.join(u'\n').toStdString();
}

TEST_P(SignInScreensTest, InvitationHeadingsAndAPendingInvitationLeadToItsCheck)
{
    // Adds an invitation by link to the organization; the group invitation of the second case
    // comes with the demo seed.
    service.store().addShareLink(local::demoAccount().userId, u"org"_s, u"org-demo"_s, u"invite-org"_s,
                                 u"newcomer@firm.test"_s, u"org-link"_s);
    start();
    struct Case {
        QString token, title, subtitle, signUp, signIn;
    };
    // The first invitation names the organization and changes the sign-up caption, the second does
    // neither. The order matters: the token checked at the end belongs to the case that ran last.
    const Case cases[] = {
        {u"org-link"_s, u"You are invited to Whitfield & Ortega LLP!"_s, u"Welcome, newcomer@firm.test"_s,
         u"Sign up and join"_s, u"Already have an account? Sign in"_s},
        {local::demoInvitationTokens().group, u"You are invited!"_s,
         u"Welcome, paralegal@demo.vesparo.test"_s, u"Create New Account"_s,
         u"Already have an account? Sign in"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        scope->bindVisitorInfoBloc()->add(GetBoundEmailByTokenEvent{c.token});
        AuthChoiceScreen *start = choice();
        // Only the subtitle is awaited: it holds the invited address, which differs between the
        // cases, so the wait cannot end on the previous case's text.
        ASSERT_TRUE(test::waitUntil([&] { return start->subtitle()->text() == c.subtitle; }));
        EXPECT_EQ(start->title()->text(), c.title);
        EXPECT_EQ(start->signUpButton()->text(), c.signUp);
        EXPECT_EQ(start->signInButton()->text(), c.signIn);
    }

    // Signed in with an invited e-mail pending: its check comes first, whatever "redirect_to" says. The
    // check may finish and go home before the test looks, so every location reached counts.
    QStringList reached;
    QObject::connect(window->router(), &AppRouter::navigated, window.get(),
                     [&](const RouteMatch &match) { reached << match.location.toString(); });
    // The target is /home/documents, which must not be reached while the invitation is pending.
    window->router()->go(u"/login?redirect_to=%2Fhome%2Fdocuments"_s);
    SmsCodeWindow *sms = requestCode(demoDigits());
    ASSERT_TRUE(sms);
    submitCode(sms, local::demoAccount().smsCode);
    EXPECT_TRUE(test::waitUntil([&] { return reached.contains(u"/bind_email_check"_s); }))
        << reached.join(u", "_s).toStdString();
    EXPECT_FALSE(reached.contains(u"/home/documents"_s));
    // The check page sends the acquire for the invitation that was shown last.
    ASSERT_TRUE(test::waitUntil([&] { return !received(u"users/{uid}/invitations/acquire"_s).isEmpty(); }));
    const auto acquired = received(u"users/{uid}/invitations/acquire"_s);
    // Exactly one request, which also makes the index below valid.
    ASSERT_EQ(acquired.size(), 1);
    EXPECT_EQ(bodyOf(acquired[0]).value(u"token"_s).toString(), local::demoInvitationTokens().group);
}

// Screenshots of the start page, the form and the code window, for a look by eye.
TEST_P(SignInScreensTest, SignInScreenshots)
{
    if (test::screenshotDir().isEmpty())
        GTEST_SKIP() << "set VESPARO_SCREENSHOT_DIR to write the screenshots";
    const auto save = [&](const QString &name) {
        // The width goes into the name, as in "login_1280", so the two runs do not overwrite each
        // other.
        test::saveScreenshot(window.get(), name + u'_' + QString::number(width()));
    };
    start();
    save(u"auth_choice"_s);
    openLogin();
    QTest::keyClicks(login()->phoneField(), demoDigits());
    save(u"login"_s);
    login()->phoneField()->clear();
    QTest::keyClicks(login()->phoneField(), u"1"_s);
    // The digit is taken out again and the edit signalled with an empty text, so the form is shown
    // as left by a user who emptied the field.
    login()->phoneField()->backspace();
    Q_EMIT login()->phoneField()->textEdited(QString());
    save(u"login_required"_s);
    CountryCodeSection *codes = login()->countryCodeSection();
    codes->showPopup();
    ASSERT_TRUE(test::waitUntil([&] { return codes->view()->isVisible(); }));
    // The list opens in a window of its own, which a picture of the main window would not include.
    test::saveScreenshot(codes->view()->window(), u"country_codes_"_s + QString::number(width()));
    codes->hidePopup();

    // The delayed number check keeps the form busy long enough to be pictured.
    service.injectFault({.path = u"users/validate/*"_s, .delayMs = 400});
    requestCode(demoDigits(), false);
    ASSERT_TRUE(test::waitUntil([&] { return login()->isLoading(); }));
    save(u"login_busy"_s);
    SmsCodeWindow *sms = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (sms = topDialog<SmsCodeWindow>()) != nullptr; }));
    QTest::keyClicks(sms->codeField(), u"1234"_s);
    save(u"sms_code"_s);
    // Nothing more is typed: the "1234" from the picture is submitted and refused, and closing the
    // error makes the form usable again.
    submitCode(sms, {});
    takeErrorDialog();
    requestCode(u"5550009999"_s, false);
    NoticeDialog *notice = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (notice = topDialog<NoticeDialog>()) != nullptr; }));
    // Taken with the dialog still open; `TearDown` removes it together with the window.
    save(u"login_error"_s);
}

} // namespace
} // namespace vesparo
