#pragma once

#include "core/json.h"
#include "domain/enums/access_type.h"
#include "presentation/home/content_area/report_detail/report_chat_dock.h"
#include "presentation/home/content_area/report_detail/report_section_panel.h"
#include "presentation/overlay/overlay_route.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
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
class ReportContentArea;
class DownloadMenuButton;
class ErrorHandlingService;
class ReportContentSection;
class ReportDetailBloc;
class ReportDownloadBloc;
class ReportSectionList;
class UnsavedDrafts;
class SectionEditSheet;
class SourceFileViewer;
class UIBloc;
class UserEventBloc;
class WindowWidthWatcher;
struct MarkdownSection;

namespace report_detail {
struct DeleteChangedElsewhere;
struct OrderNotSaved;
struct ReportDetailLoadedState;
struct SectionHeaderTaken;
} // namespace report_detail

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
        // Where an edit sheet taken away unsaved leaves its text for the user's return (optional).
        std::shared_ptr<UnsavedDrafts> drafts = {};
    };

    // Below this window width the section list is left out.
    static constexpr int kNarrowBelow = 600;
    // Above this window width the source file and the chat show beside the report.
    static constexpr int kWideAbove = 870;
    // While the stored chat history ends with an unanswered question.
    static constexpr int kPollIntervalMs = 5000;
    static constexpr int kSectionListWidth = ReportSectionPanel::kWidth;
    static constexpr int kSidePanelWidth = ReportChatDock::kWidth;
    // Longer sections are copied only after a warning.
    static constexpr qsizetype kCopyWarningAbove = 200000;

    // What the page says when the stored report changed since it was shown and a write would undo it.
    static inline const QString kDeleteChangedElsewhereQuestion =
        QStringLiteral("Someone else has changed this section since it was shown here. Do you still want to "
                       "delete it?");
    static inline const QString kOrderChangedElsewhereQuestion =
        QStringLiteral("Someone else has changed the order of the sections since you began. Do you want to "
                       "replace their order with yours?");
    static inline const QString kOrderNotSavedTitle = QStringLiteral("Order Not Saved");
    static inline const QString kSectionsChangedWhileOrdering =
        QStringLiteral("Someone else has added or removed sections since you began to reorder them. The "
                       "report has been reloaded: please reorder the sections again.");

    ReportDetailView(QString caseId, Services services, QWidget *parent = nullptr);
    ~ReportDetailView() override;

    void setCaseId(const QString &caseId);

    // The parts, for tests and screenshots.
    QStackedWidget *stack() const { return m_stack; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *sectionPanel() const;
    ReportSectionList *sectionList() const;
    ReportContentSection *contentSection() const;
    ActionBar *actionBar() const;
    // The report's export menus: labelled in the top bar, an icon in the section list's head, and the
    // selected section's in the action bar. None without an export tracker.
    DownloadMenuButton *topExportMenu() const { return m_topExport; }
    DownloadMenuButton *sideExportMenu() const { return m_sideExport; }
    DownloadMenuButton *sectionExportMenu() const { return m_sectionExport; }
    QPushButton *previousLink() const;
    QPushButton *nextLink() const;
    QToolButton *reorderButton() const;
    QPushButton *reorderCancelButton() const;
    QPushButton *reorderSaveButton() const;
    QLineEdit *newSectionInput() const;
    QToolButton *addButton() const;
    QLabel *newSectionError() const;
    QWidget *contentVeil() const;
    QWidget *sourcePanel() const { return m_sourcePanel; }
    SourceFileViewer *sourceViewer() const { return m_sourceViewer; }
    OverlayRoute *editRoute() const { return m_editRoute; }
    OverlayRoute *sourceSheetRoute() const { return m_sourceRoute; }
    const QList<QString> &workingHeaders() const { return m_workingHeaders; }
    QWidget *chatPanel() const;
    ReportChatroom *dockedChat() const;
    ReportChatroom *sheetChat() const;
    SourceFileViewer *chatSheetSourceViewer() const;
    OverlayRoute *chatSheetRoute() const;
    QToolButton *chatTopButton() const { return m_chatTopButton; }
    QToolButton *chatToggle() const;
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
    void showEvent(QShowEvent *event) override;

private:
    void onState();
    void rebuild(const report_detail::ReportDetailLoadedState &state);
    void reopenKeptEditor(const report_detail::ReportDetailLoadedState &state);
    void reactTo(const report_detail::ReportDetailLoadedState &state);
    void updateSourcePanel(const report_detail::ReportDetailLoadedState &state);
    void openSourceSheet();
    void tellSourceFileFailure(const std::exception_ptr &error);
    void updateChatPanel(const report_detail::ReportDetailLoadedState &state);
    void updatePolling(const report_detail::ReportDetailLoadedState &state);
    void toggleChat(bool fromTopBar);
    QWidget *buildTopBar(QWidget *parent);
    QWidget *buildSourcePanel();
    // `stay`: the failure concerns what the user is adding, which the page (or its window) still holds.
    QCoro::Task<> showError(std::exception_ptr error, bool chat, bool stay);
    QCoro::Task<> confirmCopy(QString markdown);
    QCoro::Task<> confirmDelete(QString header);
    QCoro::Task<> confirmDeleteChanged(report_detail::DeleteChangedElsewhere changed);
    QCoro::Task<> tellOrderNotSaved(report_detail::OrderNotSaved notSaved);
    void tellHeaderTaken(const report_detail::SectionHeaderTaken &taken,
                         const report_detail::ReportDetailLoadedState &state);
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
    WindowWidthWatcher *m_windowWidth = nullptr;

    QStackedWidget *m_stack;
    QLabel *m_title;
    DownloadMenuButton *m_topExport = nullptr;
    DownloadMenuButton *m_sideExport = nullptr;
    DownloadMenuButton *m_sectionExport = nullptr;
    QToolButton *m_chatTopButton = nullptr;
    ReportSectionPanel *m_sectionPanel;
    ReportContentArea *m_contentArea;
    QWidget *m_sourcePanel;
    SourceFileViewer *m_sourceViewer;
    ReportChatDock *m_chatDock;
    QPointer<OverlayRoute> m_editRoute;
    // The header sent from the section list's field: the field empties once the section is stored, and
    // keeps it when the add fails.
    std::optional<QString> m_sentHeader;
    QPointer<SectionEditSheet> m_editSheet;
    QPointer<OverlayRoute> m_sourceRoute;
    QPointer<SourceFileViewer> m_sheetViewer;
    QPointer<OverlayRoute> m_errorRoute;
    QTimer *m_pollTimer = nullptr;
    bool m_sheetFetchPending = false;
};

} // namespace vesparo
