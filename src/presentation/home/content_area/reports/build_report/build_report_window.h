#pragma once

#include "bloc/reports/reports_event.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vesparo {

class CaseListBloc;
class Clock;
class DirectoryBloc;
class ReportsBloc;
class UserEventBloc;
struct StepConfig;

// The build-report wizard, shown as a dialog over a case's report list. Its template choice and step live
// in the case's reports holder; its file selection in a directory holder of its own, made when it opens
// and closed with it.
class BuildReportWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BuildReportWindow)
public:
    struct Services {
        std::shared_ptr<ReportsBloc> reports;      // without it the window closes itself
        std::shared_ptr<CaseListBloc> caseList;    // a selected case is required
        std::shared_ptr<UserEventBloc> userEvents; // optional
        std::function<std::shared_ptr<DirectoryBloc>()> makeDirectory;
        std::shared_ptr<Clock> clock; // names the report; the system clock when unset
        QString currentUrl;
        // Shows a failed folder load (the error dialog); optional.
        std::function<void(std::exception_ptr)> handleError;
        // How often the preview asks for the custom template's status.
        std::chrono::milliseconds previewPollInterval{5000};
    };

    explicit BuildReportWindow(Services services, QWidget *parent = nullptr);
    ~BuildReportWindow() override;

    // The step shown and its page.
    int currentIndex() const { return m_index; }
    QWidget *currentPage() const { return m_page; }
    const std::shared_ptr<DirectoryBloc> &directory() const { return m_directory; }
    QToolButton *backArrow() const { return m_backArrow; }
    QList<QWidget *> stepperDots() const { return m_dots; }
    const QString &instruction() const { return m_instruction; }

    // At most 870 wide; narrower windows give the wizard their whole dialog area.
    QSize sizeHint() const override;
    // The pages' wrapped texts must not shrink the dialog to their own height.
    bool hasHeightForWidth() const override { return false; }

    // Goes to a step of the current list, recording its usage event.
    void navigateToStep(int index);

Q_SIGNALS:
    // Asks the opener to close the dialog (Close, submission, or nothing to work with).
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void renderPage(const QList<StepConfig> &steps);
    void submitReport();
    void track(const QString &name);
    void closeLater();

    Services m_services;
    QString m_caseId;
    QString m_caseName;
    std::shared_ptr<DirectoryBloc> m_directory;
    QString m_instruction;
    bool m_pendingTemplate = false;
    // The build sent and not answered yet: the wizard closes once it is taken, and stays on its review
    // when it is refused (the report list says why), to be sent again.
    std::optional<reports::CreateReportEvent> m_submitted;
    int m_index = -1;
    int m_pageKind = -1;
    QVBoxLayout *m_layout;
    QWidget *m_header;
    QToolButton *m_backArrow;
    QWidget *m_stepper;
    QHBoxLayout *m_stepperLayout;
    QList<QWidget *> m_dots;
    QPointer<QWidget> m_page;
    bool m_closing = false;
};

} // namespace vesparo
