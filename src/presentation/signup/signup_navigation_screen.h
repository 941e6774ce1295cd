#pragma once

#include "presentation/components/wizard_page_stack.h"
#include "presentation/signup/signup_context.h"

namespace vesparo {

class SignupRepository;

namespace signup {
enum class SignupPage;
}
class SignupNavigationView;

// "/signup": owns the wizard's state holder for as long as it is shown, starts it at once and closes it
// when it goes; the view inside shows the page the wizard names.
class SignupNavigationScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignupNavigationScreen)
public:
    SignupNavigationScreen(AppScope &scope, AppRouter &router, std::shared_ptr<SignupRepository> repository,
                           std::shared_ptr<ErrorHandlingService> errors, std::shared_ptr<Clock> clock = {},
                           QWidget *parent = nullptr);
    ~SignupNavigationScreen() override;

    const std::shared_ptr<SignupBloc> &bloc() const { return m_context.bloc; }
    SignupNavigationView *view() const { return m_view; }
    // The page shown now: one of the step pages, or the spinner before the first page state.
    QWidget *page() const;

private:
    SignupContext m_context;
    SignupNavigationView *m_view;
};

// Rebuilt on every wizard state: a new page whenever the page named by the state changes, the spinner
// before the first page state, and the "Error" dialog for each failure.
class SignupNavigationView final : public WizardPageStack {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignupNavigationView)
public:
    explicit SignupNavigationView(SignupContext context, QWidget *parent = nullptr);
    ~SignupNavigationView() override;

protected:
    QList<QObject *> pageSenders() const override;

private:
    void onState();
    QWidget *buildPage(signup::SignupPage page);
    void showErrorDialog(const std::exception_ptr &error);

    SignupContext m_context;
};

} // namespace vesparo
