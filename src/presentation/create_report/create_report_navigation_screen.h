#pragma once

#include "presentation/components/alert_dialog_frame.h"
#include "presentation/components/wizard_page_stack.h"
#include "presentation/create_report/create_report_context.h"

#include <exception>

namespace vesparo {

class AppScope;
class CaseListBloc;
class Clock;
class SignupRepository;

namespace first_report {
enum class CreateReportPage;
}

// "Skip Case Setup?": "Cancel" only closes it, "Skip Anyway" closes it and leads home.
class SkipCaseSetupDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkipCaseSetupDialog)
public:
    explicit SkipCaseSetupDialog(QWidget *parent = nullptr);
    ~SkipCaseSetupDialog() override;

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *skipButton() const { return m_skip; }

Q_SIGNALS:
    void skipConfirmed();

private:
    QPushButton *m_cancel;
    QPushButton *m_skip;
};

// "/create-report": the first report of a new user. Owns the flow's state holder while it is shown,
// starts its conditions check from the user's practice, and closes it when it goes (which stops the
// flow's running uploads).
class CreateReportNavigationScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateReportNavigationScreen)
public:
    // `pickFiles` defaults to the platform's file dialog.
    CreateReportNavigationScreen(AppScope &scope, AppRouter &router,
                                 std::shared_ptr<SignupRepository> repository,
                                 std::shared_ptr<ErrorHandlingService> errors,
                                 std::shared_ptr<Clock> clock = {}, FirstReportFilePicker pickFiles = {},
                                 QWidget *parent = nullptr);
    ~CreateReportNavigationScreen() override;

    const std::shared_ptr<CreateReportBloc> &bloc() const { return m_context.bloc; }
    QWidget *page() const;

private:
    CreateReportContext m_context;
    std::shared_ptr<CaseListBloc> m_caseList;
    class CreateReportNavigationView *m_view;
};

// Shows the page the flow's state names (the loading circle before the flow opens) and turns refusals
// and errors into dialogs.
class CreateReportNavigationView final : public WizardPageStack {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateReportNavigationView)
public:
    // `practice` is the user's practice from the loaded settings, or "unknown".
    CreateReportNavigationView(CreateReportContext context, QString practice, QWidget *parent = nullptr);
    ~CreateReportNavigationView() override;

    // Whether a failure is the service's refusal for want of credits.
    static bool isPaymentRequired(const std::exception_ptr &error);

protected:
    QList<QObject *> pageSenders() const override;

private:
    void onState();
    QWidget *buildPage(first_report::CreateReportPage page);
    void showConditionNotMetDialog(const QString &message);
    void showErrorDialog(const std::exception_ptr &error);

    CreateReportContext m_context;
    QString m_practice;
    bool m_checkSent = false;
};

// Opens the skip warning over `context`; "Skip Anyway" leads home.
void showSkipCaseSetupDialog(QWidget *context, AppRouter &router);

} // namespace vesparo
