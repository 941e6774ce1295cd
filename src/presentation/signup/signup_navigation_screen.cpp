/*
 * Runs the sign-up wizard as a screen around a page stack. The screen creates the wizard's bloc,
 * hands a copy of the shared context to the view, and only then posts the start event. From there
 * control runs through the bloc: each state change reaches the view's `onState`, which shows the
 * spinner, a step page or an error dialog. Each page gets the same context, so it works with the
 * same bloc that decides which page is shown.
 */
#include "presentation/signup/signup_navigation_screen.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/clock.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/signup/congratulations_page.h"
#include "presentation/signup/email_verification_page.h"
#include "presentation/signup/firm_name_page.h"
#include "presentation/signup/mobile_verification_page.h"
#include "presentation/signup/survey_page.h"
#include "presentation/signup/user_name_page.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

SignupNavigationScreen::SignupNavigationScreen(AppScope &scope, AppRouter &router,
                                               std::shared_ptr<SignupRepository> repository,
                                               std::shared_ptr<ErrorHandlingService> errors,
                                               std::shared_ptr<Clock> clock, QWidget *parent)
    : QWidget(parent)
    , m_context{scope, router, nullptr, clock ? std::move(clock) : Clock::system(), std::move(errors)}
{
    setObjectName(u"SignupNavigationScreen"_s);
    // The context starts with a null bloc because the bloc needs the clock chosen in the
    // initializer list. It must be set before the view is built, since the view copies the
    // context.
    m_context.bloc = SignupBloc::create<SignupBloc>(std::move(repository), m_context.clock);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new SignupNavigationView(m_context, this);
    layout->addWidget(m_view);
    // Posted last, when the view is already connected and can follow the states that result.
    m_context.bloc->add(StartSignupFlowEvent{});
}

// The view is a child widget, destroyed after this body by the QWidget base. Its own copy of the
// context keeps the closed bloc alive until then.
SignupNavigationScreen::~SignupNavigationScreen() { m_context.bloc->close(); }

QWidget *SignupNavigationScreen::page() const { return m_view->page(); }

SignupNavigationView::SignupNavigationView(SignupContext context, QWidget *parent)
    : WizardPageStack(parent)
    , m_context(std::move(context))
{
    setObjectName(u"SignupNavigationView"_s);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &SignupNavigationView::onState);
    // The connection reports only later changes, so the current state is drawn here once.
    onState();
}

SignupNavigationView::~SignupNavigationView() = default;

void SignupNavigationView::onState()
{
    const SignupState &state = m_context.bloc->state();
    if (const auto *failure = std::get_if<SignupErrorState>(&state)) {
        // A page state follows at once: the page stays in view.
        showErrorDialog(failure->error);
        return;
    }
    const auto *page = std::get_if<SignupPageState>(&state);
    if (!page) {
        showLoading();
        return;
    }
    const SignupPage current = page->currentPage;
    // The enum value serves as the page's key in the stack, and the builder captures it by value,
    // so it doesn't depend on the state object.
    showPage(int(current), [this, current] { return buildPage(current); });
}

QWidget *SignupNavigationView::buildPage(SignupPage page)
{
    switch (page) {
    case SignupPage::userName:
        return new UserNamePage(m_context);
    case SignupPage::survey:
        return new SurveyPage(m_context);
    case SignupPage::firmName:
        return new FirmNamePage(m_context);
    case SignupPage::emailVerification:
        return new EmailVerificationPage(m_context);
    case SignupPage::mobileVerification:
        return new MobileVerificationPage(m_context);
    case SignupPage::congratulations:
        return new CongratulationsPage(m_context);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new step isn't handled.
    return nullptr;
}

// Borrowed pointers to the wizard's own bloc and the four application-wide ones from the scope. A
// page that listens to a further holder needs it considered here too.
QList<QObject *> SignupNavigationView::pageSenders() const
{
    return {m_context.bloc.get(), m_context.scope.authBloc().get(), m_context.scope.userSettingsBloc().get(),
            m_context.scope.bindVisitorInfoBloc().get(), m_context.scope.notificationBloc().get()};
}

// Works without an error service in the context: a temporary one then words the message. Without
// an overlay host no dialog is created.
void SignupNavigationView::showErrorDialog(const std::exception_ptr &error)
{
    const QString message =
        m_context.errors ? m_context.errors->getErrorMsg(error) : ErrorHandlingService().getErrorMsg(error);
    if (auto *host = OverlayHost::of(this))
        host->showDialog(new NoticeDialog(u"Error"_s, message));
}

} // namespace vesparo
