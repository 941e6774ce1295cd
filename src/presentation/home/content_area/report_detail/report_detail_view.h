#pragma once

#include "core/json.h"
#include "domain/enums/access_type.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "presentation/overlay/overlay_route.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace vesparo {

class ActionBar;
class CaseListBloc;
class DownloadMenuButton;
class ErrorHandlingService;
class ReportContentSection;
class ReportDetailBloc;
class ReportDownloadBloc;
class ReportSectionList;
class SectionEditSheet;
class SourceFileViewer;
class UIBloc;
class UserEventBloc;
struct MarkdownSection;

namespace report_detail {
struct ReportDetailLoadedState;
}

// One report of a case: its sections as a list beside the selected section's text, previous and next
// links, adding, editing, deleting and re-ordering sections, and the source file a citation points to.
// Everything it shows comes from the case shell's report detail holder; every change goes there as an
// event. It never loads the report itself.
class ReportDetailView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDetailView)
public:
    struct Services {
        std::shared_ptr<ReportDetailBloc> bloc;
        std::shared_ptr<CaseListBloc> caseList;
        std::shared_ptr<UIBloc> ui;                   // optional
        std::shared_ptr<UserEventBloc> userEvents;    // optional
        std::shared_ptr<ErrorHandlingService> errors; // optional
        // Goes back to the report list.
        std::function<void()> back;
        // The route path shown now, the page of the usage events.
        std::function<QString()> currentPath;
        // After every confirmed change of the report's sections, with the report's id (optional).
        std::function<void(const QString &)> reportChanged;
        // Follows the exports of the report and its sections; without it there is no export menu.
        std::shared_ptr<ReportDownloadBloc> downloads = {};
    };

    // Below this window width the section list is left out.
    static constexpr int kNarrowBelow = 600;
    // Above this window width the source file and the chat show beside the report.
    static constexpr int kWideAbove = 870;
    // While the stored chat history ends with an unanswered question.
    static constexpr int kPollIntervalMs = 5000;
    static constexpr int kSectionListWidth = 275;
    static constexpr int kSidePanelWidth = 315;
    // Longer sections are copied only after a warning.
    static constexpr qsizetype kCopyWarningAbove = 200000;

    ReportDetailView(QString caseId, Services services, QWidget *parent = nullptr);
    ~ReportDetailView() override;

    void setCaseId(const QString &caseId);

    // The parts, for tests and screenshots.
    QStackedWidget *stack() const { return m_stack; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *sectionPanel() const { return m_sectionPanel; }
    ReportSectionList *sectionList() const { return m_list; }
    ReportContentSection *contentSection() const { return m_content; }
    ActionBar *actionBar() const { return m_actionBar; }
    // The report's export menus: labelled in the top bar, an icon in the section list's head, and the
    // selected section's in the action bar. None without an export tracker.
    DownloadMenuButton *topExportMenu() const { return m_topExport; }
    DownloadMenuButton *sideExportMenu() const { return m_sideExport; }
    DownloadMenuButton *sectionExportMenu() const { return m_sectionExport; }
    QPushButton *previousLink() const { return m_previous; }
    QPushButton *nextLink() const { return m_next; }
    QToolButton *reorderButton() const { return m_reorder; }
    QPushButton *reorderCancelButton() const { return m_reorderCancel; }
    QPushButton *reorderSaveButton() const { return m_reorderSave; }
    QLineEdit *newSectionInput() const { return m_newSection; }
    QToolButton *addButton() const { return m_add; }
    QLabel *newSectionError() const { return m_newSectionError; }
    QWidget *contentVeil() const { return m_veil; }
    QWidget *sourcePanel() const { return m_sourcePanel; }
    SourceFileViewer *sourceViewer() const { return m_sourceViewer; }
    OverlayRoute *editRoute() const { return m_editRoute; }
    OverlayRoute *sourceSheetRoute() const { return m_sourceRoute; }
    const QList<QString> &workingHeaders() const { return m_workingHeaders; }
    QWidget *chatPanel() const { return m_chatSide; }
    ReportChatroom *dockedChat() const { return m_dockedChat; }
    ReportChatroom *sheetChat() const { return m_sheetChat; }
    SourceFileViewer *chatSheetSourceViewer() const;
    OverlayRoute *chatSheetRoute() const { return m_chatRoute; }
    QToolButton *chatTopButton() const { return m_chatTopButton; }
    QToolButton *chatToggle() const { return m_chatToggle; }
    QTimer *pollTimer() const { return m_pollTimer; }

    // What the controls do, callable from tests as a click would.
    void chooseSection(int index);
    void copySelectedSection();
    void submitNewSection(bool fromAddButton);
    void editSection(int index);
    void deleteSection(int index);
    void dropSection(int from, int to);
    // A followed citation, the page as written.
    void followCitation(const QString &fileId, const QString &page);
    // The docked chat's Pop Out.
    void popOutChat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onState();
    void rebuild(const report_detail::ReportDetailLoadedState &state);
    void reactTo(const report_detail::ReportDetailLoadedState &state);
    void updateSourcePanel(const report_detail::ReportDetailLoadedState &state);
    void openSourceSheet();
    void updateChatPanel(const report_detail::ReportDetailLoadedState &state);
    void updatePolling(const report_detail::ReportDetailLoadedState &state);
    void openChatSheet();
    void toggleChat(bool fromTopBar);
    ReportChatroom::Callbacks chatCallbacks(const QString &page);
    // What the chat panel torn down last held, for the one built next.
    std::optional<ReportChatroom::Input> takeCarriedInput();
    void carryInput(ReportChatroom *chat);
    QCoro::Task<> showError(std::exception_ptr error);
    QCoro::Task<> confirmCopy(QString markdown);
    QCoro::Task<> confirmDelete(QString header);
    void putOnClipboard(const QString &markdown);
    void track(const QString &eventName, std::optional<JsonMap> details = std::nullopt);
    int windowWidth() const;
    AccessType reportAccess() const;
    const report_detail::ReportDetailLoadedState *loaded() const;

    QString m_caseId;
    Services m_services;
    QList<QString> m_workingHeaders;
    bool m_viewedTracked = false;
    bool m_sourceInSheet = false;
    bool m_editSaving = false;
    QPointer<QWidget> m_watchedWindow;

    QStackedWidget *m_stack;
    QLabel *m_title;
    DownloadMenuButton *m_topExport = nullptr;
    DownloadMenuButton *m_sideExport = nullptr;
    DownloadMenuButton *m_sectionExport = nullptr;
    QWidget *m_sectionPanel;
    QStackedWidget *m_panelHead;
    QToolButton *m_reorder;
    QPushButton *m_reorderCancel;
    QPushButton *m_reorderSave;
    QLabel *m_savingOrder;
    ReportSectionList *m_list;
    QWidget *m_newSectionRow;
    QWidget *m_inputArea = nullptr;
    QLineEdit *m_newSection;
    QToolButton *m_add;
    QLabel *m_newSectionError;
    QWidget *m_contentArea;
    ReportContentSection *m_content;
    ActionBar *m_actionBar;
    QWidget *m_navBar;
    QPushButton *m_previous;
    QPushButton *m_next;
    QWidget *m_veil;
    QWidget *m_veilLine;
    QWidget *m_sourcePanel;
    SourceFileViewer *m_sourceViewer;
    QPointer<OverlayRoute> m_editRoute;
    QPointer<SectionEditSheet> m_editSheet;
    QPointer<OverlayRoute> m_sourceRoute;
    QPointer<SourceFileViewer> m_sheetViewer;
    QPointer<OverlayRoute> m_errorRoute;
    QToolButton *m_chatTopButton;
    QToolButton *m_chatToggle;
    QWidget *m_chatSide;
    QPointer<ReportChatroom> m_dockedChat;
    bool m_chatInSheet = false;
    QPointer<OverlayRoute> m_chatRoute;
    QPointer<ReportChatroom> m_sheetChat;
    QPointer<SourceFileViewer> m_chatSheetViewer;
    QTimer *m_pollTimer = nullptr;
    std::optional<ReportChatroom::Input> m_carriedInput;
    bool m_sheetFetchPending = false;
};

} // namespace vesparo
