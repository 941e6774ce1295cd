#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QStackedWidget;

namespace vesparo {

class CaseListBloc;
class DirectoryBloc;
class ErrorHandlingService;
class MyCircleLoading;
class OverlayRoute;
class PopupMenuAnchor;
class ReportDownloadBloc;
class ReportListView;
class ReportsBloc;
class UIBloc;
class UserEventBloc;
struct ReportEntity;
namespace reports {
struct ReportChangedElsewhere;
}

// The Reports tab of a case: the case's report list from the shell's reports holder, the build-report
// window when asked for, and the outcome of creating, rebuilding and deleting reports as snack bars,
// notices and usage events. It never loads the list itself.
class ReportsManagement final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportsManagement)
public:
    struct Services {
        std::shared_ptr<ReportsBloc> reports;
        std::shared_ptr<CaseListBloc> caseList;
        std::shared_ptr<UIBloc> ui;                   // optional
        std::shared_ptr<UserEventBloc> userEvents;    // optional
        std::shared_ptr<ErrorHandlingService> errors; // optional
        // Follows the rows' exports; without it the export buttons do nothing.
        std::shared_ptr<ReportDownloadBloc> downloads = {};
        // Makes the build-report window's content; the screen shows it as a dialog.
        std::function<QWidget *()> buildReportWindow;
        // Makes the rebuild form's own file selection.
        std::function<std::shared_ptr<DirectoryBloc>()> makeDirectory;
        // Where "Message Us" of the rebuild limit notice writes to.
        QString supportEmail;
        // Goes to a route ("/home/subscription", a report's detail).
        std::function<void(const QString &)> navigate;
        QString currentPath;
    };

    // What the page says when a delete or rebuild from the list found the report changed meanwhile.
    static inline const QString kDeleteChangedElsewhereQuestion =
        QStringLiteral("Someone else has changed this report since the list was shown. Do you still want to "
                       "delete it?");
    static inline const QString kRebuildChangedElsewhereQuestion =
        QStringLiteral("Someone else has changed or rebuilt this report since the list was shown. Do you "
                       "still want to rebuild it?");
    static inline const QString kReportGoneTitle = QStringLiteral("Report Deleted");
    static inline const QString kReportGone = QStringLiteral("Someone else has deleted this report.");

    ReportsManagement(QString caseId, Services services, QWidget *parent = nullptr);
    ~ReportsManagement() override;

    // Another case of the same shell: the page stays, with its list's view state, and shows that case.
    void setCaseId(const QString &caseId);

    ReportListView *listView() const { return m_list; }
    // The open build-report window's route, if any.
    OverlayRoute *buildReportRoute() const { return m_buildRoute; }

    // The detail route of a report; the case id comes from the report.
    static QString reportPath(const ReportEntity &report);

    // A row's rebuild and delete buttons.
    void rebuildReport(const ReportEntity &report);
    void deleteReport(const ReportEntity &report);
    // A row's export menu, opened under its button; open while a menu shows.
    void openExportMenu(const ReportEntity &report, const QRect &slotRect);
    PopupMenuAnchor *exportMenu() const { return m_exportMenu; }
    // The open rebuild form or limit notice, if any.
    OverlayRoute *rebuildRoute() const;

private:
    void showEvent(QShowEvent *event) override;
    void onCaseListChanged();
    void onReportsChanged();
    void onUiChanged();
    void refresh();
    void openBuildReportWindow(bool unmarkOnClose);
    void showNotEnoughCredits();
    QCoro::Task<> askAboutChangedReport(reports::ReportChangedElsewhere changed);
    void track(const QString &eventName, bool withReportData = false);

    QString m_caseId;
    Services m_services;
    QStackedWidget *m_stack;
    QWidget *m_nothing;
    MyCircleLoading *m_loading;
    QWidget *m_listPage;
    ReportListView *m_list;
    PopupMenuAnchor *m_exportMenu;
    QWidget *m_veil;
    QPointer<OverlayRoute> m_buildRoute;
    QPointer<OverlayRoute> m_rebuildRoute;
};

} // namespace vesparo
