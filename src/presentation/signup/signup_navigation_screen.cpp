#include "presentation/signup/signup_navigation_screen.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/clock.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/my_circle_loading.h"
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
    m_context.bloc = SignupBloc::create<SignupBloc>(std::move(repository), m_context.clock);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new SignupNavigationView(m_context, this);
    layout->addWidget(m_view);
    m_context.bloc->add(StartSignupFlowEvent{});
}

SignupNavigationScreen::~SignupNavigationScreen() { m_context.bloc->close(); }

QWidget *SignupNavigationScreen::page() const { return m_view->page(); }

SignupNavigationView::SignupNavigationView(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"SignupNavigationView"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &SignupNavigationView::onState);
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
        if (!m_page)
            show(new MyCircleLoading);
        return;
    }
    const int id = int(page->currentPage);
    if (m_shownPage == id)
        return;
    m_shownPage = id;
    switch (page->currentPage) {
    case SignupPage::userName:
        show(new UserNamePage(m_context));
        break;
    case SignupPage::survey:
        show(new SurveyPage(m_context));
        break;
    case SignupPage::firmName:
        show(new FirmNamePage(m_context));
        break;
    case SignupPage::emailVerification:
        show(new EmailVerificationPage(m_context));
        break;
    case SignupPage::mobileVerification:
        show(new MobileVerificationPage(m_context));
        break;
    case SignupPage::congratulations:
        show(new CongratulationsPage(m_context));
        break;
    }
}

void SignupNavigationView::show(QWidget *page)
{
    if (m_page) {
        // The old page may still be on the stack of the signal that replaced it: it goes from the event
        // loop, and hears nothing more from the holders until then.
        QList<QObject *> parts{m_page.data()};
        for (auto *child : m_page->findChildren<QObject *>())
            parts << child;
        const QList<QObject *> senders{
            m_context.bloc.get(), m_context.scope.authBloc().get(), m_context.scope.userSettingsBloc().get(),
            m_context.scope.bindVisitorInfoBloc().get(), m_context.scope.notificationBloc().get()};
        for (auto *sender : senders) {
            for (auto *part : std::as_const(parts))
                QObject::disconnect(sender, nullptr, part, nullptr);
        }
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    page->setParent(this);
    layout()->addWidget(page);
    page->show();
}

void SignupNavigationView::showErrorDialog(const std::exception_ptr &error)
{
    const QString message =
        m_context.errors ? m_context.errors->getErrorMsg(error) : ErrorHandlingService().getErrorMsg(error);
    if (auto *host = OverlayHost::of(this))
        host->showDialog(new NoticeDialog(u"Error"_s, message));
}

} // namespace vesparo
