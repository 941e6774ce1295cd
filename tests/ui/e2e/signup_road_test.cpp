// Signing up end to end: the real start-up against the local service in-process, through the wizard's
// five steps as a new user would go through them, then the demo user's invitations from the bell.
#include "accounts/account_store.h"
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/home_base.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/notification/invitation_item.h"
#include "presentation/notification/invitation_window.h"
#include "presentation/notification/notification_button.h"
#include "presentation/overlay/overlay_host.h"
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
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace signup;

// Drives the sign-up wizard and the invitation window with mouse and key events, then checks the
// outcome on two sides: in the blocs of the running app, and in the store and journal of the
// in-process service. A test opens the wizard from the start page, waits for each step by its page
// type, fills it in and presses Next. The helpers look the page up again on each call instead of
// keeping it, since the wizard's current page changes under them. The sign-up mark in QSettings
// outlives a single app start, so it is cleared around each test.
class SignupRoadTest : public test::RoadFixture {
protected:
    void SetUp() override
    {
        // A machine on which nobody has started a sign-up, and whose referral pop-up is not due.
        QSettings().remove(u"LocalProfileId"_s);
        // The time is set a year ahead and before the base set-up, so the pop-up cannot come due
        // and cover the widgets during a test.
        QSettings().setValue(u"NextReferralPopupTime"_s,
                             QDateTime::currentDateTime().addYears(1).toString(Qt::ISODateWithMs));
        RoadFixture::SetUp();
        // The callback captures the fixture and collects each line the service prints in
        // `printed`, where a test can count how often a code was sent.
        service.store().setConsole([this](const QString &line) { printed << line; });
    }

    // The keys go after the base has torn down, so whatever was written to them up to that point
    // is cleared too and the next test finds neither.
    void TearDown() override
    {
        RoadFixture::TearDown();
        QSettings().remove(u"LocalProfileId"_s);
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    AppScope &scope() const { return *window->appScope(); }
    SignupNavigationScreen *wizard() const { return page<SignupNavigationScreen>(); }
    // Null both when the wizard is not on screen and when it shows a different step, which lets
    // callers poll it without a check of their own.
    template <typename T> T *step() const { return wizard() ? qobject_cast<T *>(wizard()->page()) : nullptr; }
    // The condition stores the page it has just looked up, so the pointer returned is the one that
    // passed the check. A page that exists but is not visible yet does not count, because clicks
    // and keys are sent to it right away. On timeout the result is null, hence the ASSERT_TRUE
    // after each call.
    template <typename T> T *waitForStep() const
    {
        T *found = nullptr;
        return test::waitUntil([&] { return (found = step<T>()) != nullptr && found->isVisible(); })
                   ? found
                   : nullptr;
    }
    // Null without a wizard or while its bloc is in another kind of state. The pointer leads into
    // the bloc's current state, so it is asked for again on each poll rather than kept across
    // events.
    const SignupPageState *wizardState() const
    {
        return wizard() ? std::get_if<SignupPageState>(&wizard()->bloc()->state()) : nullptr;
    }
    // Each comparison adds 1 or 0, so with one invitation window and one other dialog on the
    // overlay the result is 1.
    int invitationWindows() const
    {
        int open = 0;
        for (auto *route : window->overlay()->routes())
            open += qobject_cast<InvitationWindow *>(route->content()) != nullptr;
        return open;
    }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Presses the frame's Next once it may be pressed.
    void pressNext(SignupPageFrame *frame)
    {
        // A click on a disabled button is simply lost, so the wait has to come first. A failed
        // ASSERT leaves only this helper, not the test; the test then stops at its own next
        // assertion on the step that never came.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *next = frame->nextButton();
            return next->isVisible() && next->isEnabled();
        }));
        click(frame->nextButton());
    }

    void openSignup()
    {
        ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
        click(page<AuthChoiceScreen>()->signUpButton());
        // Only the route is awaited here. The first page may still be on its way, so callers go on
        // with waitForStep.
        ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(u"/signup"_s); }));
    }

    // The number step: the dialling code stays "+1", the digits are typed, the printed SMS code is entered.
    void verifyMobile(const QString &digits)
    {
        auto *mobile = waitForStep<MobileVerificationPage>();
        ASSERT_TRUE(mobile);
        QTest::keyClicks(mobile->phoneField(), digits);
        click(mobile->verifyButton());
        ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
        // The service files codes under the full number: the digits 5550107788 are looked up as
        // +15550107788. The look-up waits for the code window, since before that no code need have
        // been issued.
        const auto code = service.identity().lastCode(u"+1"_s + digits);
        ASSERT_TRUE(code);
        QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), *code);
        click(dialog<SmsCodeWindow>()->submitButton());
    }

    void signOut()
    {
        scope().authBloc()->add(LogoutEvent{});
        // Route and page are both required, because openSignup clicks a button on that page next.
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s && page<AuthChoiceScreen>(); }));
    }

    QStringList printed;
};

// Takes the path with a firm step and a closing page, checks what reached the service, then signs
// out to see that no answer is left for the next person and that the new account can sign in.
TEST_F(SignupRoadTest, ALegalPractitionerSignsUpThroughEveryStepAndTheNextSignUpStartsEmpty)
{
    const QString digits = u"5550107788"_s;
    const QString phone = u"+1"_s + digits;
    const QString email = u"jordan@reyeslaw.test"_s;
    startApp();
    openSignup();

    // Step 1.
    auto *name = waitForStep<UserNamePage>();
    ASSERT_TRUE(name);
    // The blanks around the name are typed on purpose: the account checked at the end must be
    // called "Jordan Reyes" without them.
    QTest::keyClicks(name->nameField()->field(), u"  Jordan Reyes "_s);
    pressNext(name->frame());

    // Step 2: every choice is saved as it is made.
    auto *survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    // A tile is named by its question and its answer, and the same strings are expected in the
    // stored profile after the import.
    click(survey->tile(u"referrer"_s, u"linkedin"_s));
    click(survey->tile(u"practicing"_s, u"legal"_s));
    click(survey->tile(u"volume"_s, u"10_50"_s));
    pressNext(survey->frame());

    // Step 3.
    auto *firm = waitForStep<FirmNamePage>();
    ASSERT_TRUE(firm);
    // Choosing "legal" in the survey is what brings this step and its wording; with "others" the
    // wizard goes from the survey straight to the e-mail step.
    EXPECT_EQ(firm->titleText(), u"What is your law firm name?"_s);
    QTest::keyClicks(firm->nameField()->field(), u"Reyes Law"_s);
    pressNext(firm->frame());

    // Step 4: a code is mailed; the user goes back a step and returns before entering it.
    auto *mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    QTest::keyClicks(mail->panel()->emailField(), email);
    ASSERT_TRUE(mail->panel()->sendButton()->isEnabled());
    click(mail->panel()->sendButton());
    ASSERT_TRUE(test::waitUntil([&] { return wizardState() && wizardState()->emailVerificationCodeSent; }));
    // Exactly one line means exactly one mail. The check comes after the wizard reports the code
    // as sent, so the line has been printed by then.
    EXPECT_TRUE(printed.filter(u"E-mail verification code for "_s + email).size() == 1)
        << printed.join(u'\n').toStdString();
    // After each move the page pointers are fetched anew, since the wizard may have replaced the
    // page the old ones referred to.
    click(mail->frame()->leadingButton());
    firm = waitForStep<FirmNamePage>();
    ASSERT_TRUE(firm);
    EXPECT_EQ(firm->nameField()->field()->text(), u"Reyes Law"_s);
    pressNext(firm->frame());
    mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->panel()->emailField()->text(), email);
    EXPECT_TRUE(mail->panel()->emailField()->isReadOnly()) << "the resend countdown still runs";
    // No second code is requested after the detour: the one mailed before going back must still be
    // accepted, and its field must still be open for typing.
    const auto code = service.store().emailCode(email);
    ASSERT_TRUE(code);
    ASSERT_FALSE(mail->panel()->codeField()->isReadOnly());
    QTest::keyClicks(mail->panel()->codeField(), *code);
    click(mail->panel()->verifyButton());

    // Step 5: the phone sign-in, then the account is set up.
    verifyMobile(digits);
    // Several requests follow the SMS code before this page appears, so the wait is given ten
    // seconds explicitly.
    ASSERT_TRUE(
        test::waitUntil([&] { return step<CongratulationsPage>() != nullptr; }, std::chrono::seconds(10)));
    // The result points into the store's own user list and is null if no account has this phone.
    // It holds only while that list is left unchanged, so it must not be used after a step that
    // adds a user.
    const auto *user = [&]() -> const local::UserRecord * {
        for (const auto &u : service.store().data().users) {
            if (u.phone == phone)
                return &u;
        }
        return nullptr;
    }();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, u"Jordan Reyes"_s);
    EXPECT_EQ(user->email, email);
    EXPECT_TRUE(service.store().accounts().isRegistered(phone));
    const auto &profile = service.store().data().signupProfiles.last().fields;
    EXPECT_EQ(profile.value(u"firm_name"_s).toString(), u"Reyes Law"_s);
    EXPECT_EQ(profile.value(u"referrer"_s).toString(), u"linkedin"_s);
    EXPECT_EQ(profile.value(u"practicing"_s).toString(), u"legal"_s);
    EXPECT_EQ(profile.value(u"volume"_s).toString(), u"10_50"_s);
    EXPECT_EQ(profile.value(u"user_id"_s).toString(), user->id);
    // The event may reach the service after the page is shown, so it is polled for. The first
    // matching event decides: if its `invited_to` is anything but "none", the wait runs out and
    // the check fails.
    EXPECT_TRUE(test::waitUntil([&] {
        for (const auto &event : service.store().data().usageEvents) {
            if (event.event == u"vs_user__registered" && event.userId == user->id)
                return event.data.toObject().value(u"invited_to"_s).toString() == u"none";
        }
        return false;
    }));
    EXPECT_FALSE(QSettings().contains(u"LocalProfileId"_s)) << "the profile belongs to the account now";

    // Skipping the first report asks first, then leads home, signed in.
    click(step<CongratulationsPage>()->skipButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SkipReportSetupDialog>() != nullptr; }));
    click(dialog<SkipReportSetupDialog>()->skipButton());
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    const auto *auth = std::get_if<AuthLoggedInState>(&scope().authBloc()->state());
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->userId, user->id);
    EXPECT_TRUE(auth->isUserSettingsLoaded);

    // The next person on this machine starts with an empty wizard.
    signOut();
    openSignup();
    name = waitForStep<UserNamePage>();
    ASSERT_TRUE(name);
    // The empty field proves something only once loading is over; before that, old answers could
    // still be on their way into it.
    ASSERT_TRUE(test::waitUntil([&] { return wizardState() && !wizardState()->isLoadingProfile; }));
    EXPECT_TRUE(name->nameField()->field()->text().isEmpty());
    EXPECT_EQ(wizardState()->profilePayload, SignupProfilePayload{});

    // The new account signs in like any other, with the code the service prints.
    click(name->frame()->leadingButton());
    // Only the phone is filled in, as this account comes from the wizard and not from the seed
    // data; the other fields keep their defaults.
    local::SeedAccount account;
    account.phone = phone;
    signIn(account);
}

// The shorter path: no firm step, no closing page, and free text in place of a listed referrer.
TEST_F(SignupRoadTest, APractitionerOfOthersSkipsTheFirmAndEndsAtHome)
{
    const QString digits = u"5550104411"_s;
    const QString email = u"sky@example.test"_s;
    startApp();
    openSignup();
    auto *name = waitForStep<UserNamePage>();
    ASSERT_TRUE(name);
    QTest::keyClicks(name->nameField()->field(), u"Sky Park"_s);
    pressNext(name->frame());
    auto *survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    click(survey->tile(u"referrer"_s, u"others"_s));
    // The typed text takes the place of the tile's own value: the profile must end up with "A
    // podcast" as referrer, not "others".
    QTest::keyClicks(survey->specifyField()->field(), u"A podcast"_s);
    click(survey->tile(u"practicing"_s, u"others"_s));
    click(survey->tile(u"volume"_s, u"0_10"_s));
    pressNext(survey->frame());

    auto *mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail) << "no firm step for others";
    QTest::keyClicks(mail->panel()->emailField(), email);
    click(mail->panel()->sendButton());
    // The code field opens once the wizard knows the code went out.
    ASSERT_TRUE(test::waitUntil([&] { return !mail->panel()->codeField()->isReadOnly(); }));
    QTest::keyClicks(mail->panel()->codeField(), *service.store().emailCode(email));
    ASSERT_TRUE(test::waitUntil([&] { return mail->panel()->verifyButton()->isEnabled(); }));
    click(mail->panel()->verifyButton());

    verifyMobile(digits);
    // This path ends on the case list directly, without the page that offers to skip a first
    // report.
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }, std::chrono::seconds(10)));
    const auto &profile = service.store().data().signupProfiles.last().fields;
    EXPECT_EQ(profile.value(u"referrer"_s).toString(), u"A podcast"_s);
    // With no firm step the name is derived from the user's: "Sky Park" gives "Sky Park's Org".
    EXPECT_EQ(profile.value(u"firm_name"_s).toString(), u"Sky Park's Org"_s);
    EXPECT_EQ(profile.value(u"email"_s).toString(), email);
    // The import made the firm the new account's organization.
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&scope().userSettingsBloc()->state());
    // Read without a wait: by the time the route is the case list, the settings must already be
    // loaded and carry the imported name and address.
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->settings.name, u"Sky Park"_s);
    EXPECT_EQ(settings->settings.email, email);
}

// Going back a step and forward again: what was typed on a step and not sent yet is there again.
TEST_F(SignupRoadTest, TypedTextComesBackAfterBackAndNext)
{
    startApp();
    openSignup();
    auto *name = waitForStep<UserNamePage>();
    ASSERT_TRUE(name);
    QTest::keyClicks(name->nameField()->field(), u"Sky Park"_s);
    pressNext(name->frame());

    // The survey's "Others", typed: back to step 1 and on again.
    auto *survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    click(survey->tile(u"referrer"_s, u"others"_s));
    QTest::keyClicks(survey->specifyField()->field(), u"A podcast"_s);
    // The survey is left with two questions unanswered and Next not pressed, so what comes back
    // can only be what the wizard kept by itself.
    click(survey->frame()->leadingButton());
    name = waitForStep<UserNamePage>();
    ASSERT_TRUE(name);
    // Nothing is typed again on step 1; Next has to become available with what the step still
    // holds.
    pressNext(name->frame());
    survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    EXPECT_TRUE(survey->tile(u"referrer"_s, u"others"_s)->isChecked());
    EXPECT_EQ(survey->specifyField()->field()->text(), u"A podcast"_s);
    click(survey->tile(u"practicing"_s, u"others"_s));
    click(survey->tile(u"volume"_s, u"0_10"_s));
    pressNext(survey->frame());

    // The e-mail step's address, typed and not sent: back to the survey and on again.
    auto *mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    QTest::keyClicks(mail->panel()->emailField(), u"sky@example.test"_s);
    click(mail->frame()->leadingButton());
    survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->specifyField()->field()->text(), u"A podcast"_s);
    pressNext(survey->frame());
    mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->panel()->emailField()->text(), u"sky@example.test"_s);
    // An address that was never sent starts no countdown, so unlike after a sent code the button
    // must be usable at once.
    EXPECT_TRUE(mail->panel()->sendButton()->isEnabled());
    // The typed referrer went with Next, as the profile shows.
    ASSERT_TRUE(test::waitUntil([&] { return wizardState() && !wizardState()->savingProfile; }));
    // The wait above lets the running save finish; reading the store earlier could show the
    // profile without its last change.
    EXPECT_EQ(service.store().data().signupProfiles.last().fields.value(u"referrer"_s).toString(),
              u"A podcast"_s);
}

// The program closed at the last step, after the phone sign-in and before the answers were imported: the
// next start, signed in as that new account, finishes the import.
TEST_F(SignupRoadTest, ASignUpCutOffBeforeTheImportIsFinishedAtTheNextStart)
{
    const QString digits = u"5550104412"_s;
    const QString email = u"sky@example.test"_s;
    startApp();
    openSignup();
    auto *name = waitForStep<UserNamePage>();
    ASSERT_TRUE(name);
    QTest::keyClicks(name->nameField()->field(), u"Sky Park"_s);
    pressNext(name->frame());
    auto *survey = waitForStep<SurveyPage>();
    ASSERT_TRUE(survey);
    click(survey->tile(u"referrer"_s, u"linkedin"_s));
    click(survey->tile(u"practicing"_s, u"others"_s));
    click(survey->tile(u"volume"_s, u"0_10"_s));
    pressNext(survey->frame());
    auto *mail = waitForStep<EmailVerificationPage>();
    ASSERT_TRUE(mail);
    QTest::keyClicks(mail->panel()->emailField(), email);
    click(mail->panel()->sendButton());
    ASSERT_TRUE(test::waitUntil([&] { return !mail->panel()->codeField()->isReadOnly(); }));
    QTest::keyClicks(mail->panel()->codeField(), *service.store().emailCode(email));
    ASSERT_TRUE(test::waitUntil([&] { return mail->panel()->verifyButton()->isEnabled(); }));
    click(mail->panel()->verifyButton());

    const QString importPath = u"signup/users/{uid}/profile/{id}/import"_s;
    // The fault must be in place before the phone is verified, because the import follows that
    // sign-in without another click. It may catch the first import only, as the one after the
    // restart has to go through.
    service.injectFault({.path = importPath, .drop = true, .hold = true});
    verifyMobile(digits);
    // The journal lists the request although it gets no answer, so one entry shows that the import
    // is out and the app can be restarted at just that point.
    ASSERT_TRUE(test::waitUntil([&] { return service.journal().matching(importPath).size() == 1; },
                                std::chrono::seconds(10)));
    const local::UserRecord *user = nullptr;
    for (const auto &u : service.store().data().users)
        if (u.phone == u"+1"_s + digits)
            user = &u;
    ASSERT_TRUE(user);
    // The id is copied, since the record it comes from sits in a list that may change once the app
    // starts again.
    const QString userId = user->id;
    EXPECT_TRUE(service.store().user(userId).email.isEmpty()) << "nothing imported yet";

    // The program goes while the import is out, which never arrives.
    startApp();
    // Released only after the new start, so the held request cannot complete for the app that was
    // cut off.
    service.releaseHeld();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // The journal is not cleared in between: the count of 2 is the lost import plus the
            // one repeated after the start.
            return service.journal().matching(importPath).size() == 2 && location().startsWith(u"/home"_s);
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(test::waitUntil([&] { return service.store().user(userId).email == email; }));
    EXPECT_EQ(service.store().user(userId).name, u"Sky Park"_s);
    // The account's settings are read again: the name and address show, and nothing asks for an e-mail.
    ASSERT_TRUE(test::waitUntil([&] {
        // The store having the address is not enough; the app must have fetched it too. The state
        // is read anew on each poll, and `loading` must be over so that a half-finished refresh
        // does not pass.
        const auto *settings = std::get_if<UserSettingsUpdatedState>(&scope().userSettingsBloc()->state());
        return settings && settings->settings.email == email && !settings->loading;
    }));
    EXPECT_FALSE(QSettings().contains(u"LocalProfileId"_s));
    EXPECT_TRUE(test::waitUntil([&] {
        for (const auto &event : service.store().data().usageEvents)
            if (event.event == u"vs_user__registered" && event.userId == userId)
                return true;
        return false;
    }));
}

// Follows three seeded invitations through the window: one is accepted, one declined after a first
// "No", and one left, with the title counting 3, 2, 1.
TEST_F(SignupRoadTest, TheDemoUserAnswersInvitationsFromTheBell)
{
    const auto &demo = local::demoAccount();
    startApp();
    signIn(demo);
    auto *home = qobject_cast<HomeBase *>(window->routerView()->homeShell());
    ASSERT_TRUE(home);

    // Pending invitations open their window by themselves; the bell counts them and opens the same one.
    ASSERT_TRUE(test::waitUntil([&] { return home->invitationWindow() != nullptr; }));
    // The window that opened by itself is closed first, so the one seen later is known to come
    // from the bell's menu.
    home->invitationWindow()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return home->notificationButton()->badgeText() == u"3"_s; }));
    EXPECT_TRUE(home->notificationButton()->hasDot());
    auto *bell = home->notificationButton()->menuButton();
    bell->showMenu();
    QAbstractButton *invitations = nullptr;
    // The menu entry is found through the label inside it, as the text belongs to a child QLabel
    // and not to the button.
    for (auto *item : bell->menu()->findChildren<QAbstractButton *>()) {
        for (auto *label : item->findChildren<QLabel *>())
            if (label->text() == u"Invitations"_s)
                invitations = item;
    }
    ASSERT_TRUE(invitations);
    invitations->click();
    // Looks the window up through its route on each call and gives null while none is open, so it
    // can be polled while the window is still appearing.
    const auto openWindow = [&]() -> InvitationWindow * {
        auto *route = home->invitationWindow();
        return route ? qobject_cast<InvitationWindow *>(route->content()) : nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] {
        auto *w = openWindow();
        // The count in the title is checked together with the spinner, so the rows are read only
        // after loading has finished.
        return w && !w->isShowingSpinner() && w->title()->text() == u"Invitations (3)"_s;
    }));
    auto *win = openWindow();
    EXPECT_EQ(invitationWindows(), 1);
    // Soonest expiry first: the group (5 days), the case (9), the organization (14).
    QStringList names;
    for (const auto &row : win->model()->rows())
        names << row.name;
    EXPECT_EQ(names, (QStringList{u"Expert Witnesses"_s, u"Linh Nguyen"_s, u"Harbor Medical Review"_s}));

    // Accepting the organization: the settings gain it and the case list is loaded again.
    const qsizetype caseLoads = service.journal().matching(u"users/{uid}/cases"_s).size();
    // Rows count from 0, so 2 is the organization, last in the order just checked. The buttons are
    // known by rectangles within the list, which is why the click goes to the viewport. The case
    // requests counted beforehand include those from sign-in; only a higher number shows a reload.
    QTest::mouseClick(win->list()->viewport(), Qt::LeftButton, {}, win->acceptButtonRect(2).center());
    ASSERT_TRUE(test::waitUntil(
        [&] { return !win->isShowingSpinner() && win->title()->text() == u"Invitations (2)"_s; }));
    ASSERT_TRUE(window->overlay()->currentSnackBar());
    EXPECT_EQ(window->overlay()->currentSnackBar()->text(), u"Accepted the invitation"_s);
    EXPECT_TRUE(test::waitUntil(
        [&] { return service.journal().matching(u"users/{uid}/cases"_s).size() > caseLoads; }));
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *settings = std::get_if<UserSettingsUpdatedState>(&scope().userSettingsBloc()->state());
        if (!settings)
            return false;
        // The organization is looked for by name in the freshly read state, as the accepted
        // invitation reaches the settings some time after the window has updated.
        for (const auto &org : settings->organizations)
            if (org.name == u"Harbor Medical Review")
                return true;
        return false;
    }));
    EXPECT_EQ(invitationWindows(), 1) << "the open window follows; no second one";

    // Declining asks first; "No" keeps the invitation.
    QTest::mouseClick(win->list()->viewport(), Qt::LeftButton, {}, win->declineButtonRect(1).center());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    EXPECT_EQ(dialog<WarningDialog>()->message(), u"Do you want to decline this invitation?"_s);
    click(dialog<WarningDialog>()->noButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() == nullptr; }));
    // After "No" both remaining rows must still be there, which also keeps index 1 right for the
    // second attempt.
    EXPECT_EQ(win->model()->rows().size(), 2);
    QTest::mouseClick(win->list()->viewport(), Qt::LeftButton, {}, win->declineButtonRect(1).center());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    click(dialog<WarningDialog>()->yesButton());
    ASSERT_TRUE(test::waitUntil(
        [&] { return !win->isShowingSpinner() && win->title()->text() == u"Invitations (1)"_s; }));
    // `value(0)` yields an empty row if the list has none, so a wrong result fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(win->model()->rows().value(0).name, u"Expert Witnesses"_s);
    bool declined = false;
    // The flag turns true if a grant with this id is found in the store, so the check below holds
    // only when the declined grant is no longer there.
    for (const auto &grant : service.store().data().caseGrants)
        declined |= grant.id == u"grant-nguyen-dana";
    EXPECT_FALSE(declined);
}

} // namespace
} // namespace vesparo
