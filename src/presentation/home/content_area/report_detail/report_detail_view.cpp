/*
 * Connects the report's state holder with the widgets of the page. Each state change arrives in
 * onState, which shows an error or the loading line, or else rebuilds the panels and then reacts
 * to the flags the state carries with messages, dialogs and further events. User actions go the
 * other way: they are checked against the loaded state, and often against the access, and added to
 * the holder as events. Changes of window width, case or access run rebuild alone, so that
 * messages are not repeated. Code that waits for a dialog holds the view by a guarded pointer, as
 * the view may be gone when the answer comes.
 */
#include "presentation/home/content_area/report_detail/report_detail_view.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/report_detail/report_detail_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/string_functions.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/home/content_area/report_detail/new_section_header.h"
#include "presentation/home/content_area/report_detail/report_content_area.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "presentation/home/content_area/report_detail/report_title.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/report_download/download_menu_button.h"
#include "utils/my_light_theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

// The order of construction matters: the top bar creates the export menus that the section panel
// and the content area take in, and the final onState needs every panel and the width watcher.
ReportDetailView::ReportDetailView(QString caseId, Services services, QWidget *parent)
    : QWidget(parent)
    , m_caseId(std::move(caseId))
    , m_services(std::move(services))
    , m_stack(new QStackedWidget(this))
    , m_title(new ReportTitle(this))
{
    setObjectName(u"ReportDetailView"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);

    // While nothing of the report can be shown: the loading line alone.
    auto *loadingPage = new QWidget(this);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), loadingPage), 0,
                             Qt::AlignCenter);
    // Added first, so the loading line is page 0 of the stack and the report page 1; onState and
    // rebuild switch by these numbers.
    m_stack->addWidget(loadingPage);

    auto *page = new QWidget(this);
    m_stack->addWidget(page);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *main = new QWidget(page);
    // The side panels must never hold the window wide: it narrows below them and they go.
    main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(main, 1);

    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    mainColumn->addWidget(buildTopBar(main));
    auto *rule = new QFrame(main);
    rule->setProperty("variant", u"divider"_s);
    mainColumn->addWidget(rule);

    auto *body = new QWidget(main);
    auto *bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    mainColumn->addWidget(body, 1);

    // The side export menu comes from buildTopBar, which therefore has to run before this line.
    m_sectionPanel = new ReportSectionPanel(m_services.caseList, m_sideExport, body);
    bodyRow->addWidget(m_sectionPanel);
    auto *panelRule = new QFrame(body);
    panelRule->setFrameShape(QFrame::VLine);
    panelRule->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    bodyRow->addWidget(panelRule);
    m_contentArea = new ReportContentArea(
        [this](const QString &fileId, const QString &pageText) { followCitation(fileId, pageText); },
        [this] { copySelectedSection(); }, body);
    if (m_sectionExport)
        m_contentArea->actionBar()->exportSlot()->addWidget(m_sectionExport);
    bodyRow->addWidget(m_contentArea, 1);

    row->addWidget(buildSourcePanel());
    // Width and access are passed as functions, because both can change while the dock exists and
    // are to be asked for at the moment of use.
    m_chatDock = new ReportChatDock(
        {.bloc = m_services.bloc,
         .userEvents = m_services.userEvents,
         .currentPath = m_services.currentPath,
         .isWide = [this] { return windowWidth() > kWideAbove; },
         .canWrite = [this] { return reportAccess() == AccessType::write; },
         .followCitation = [this](const QString &fileId,
                                  const QString &pageText) { followCitation(fileId, pageText); },
         .sheetOpened =
             [this] {
                 // The chat sheet has a source viewer of its own, which has not seen the states
                 // before it opened; this fills it from the current one.
                 if (const auto *s = loaded())
                     updateSourcePanel(*s);
             },
         .drafts = m_services.drafts},
        page);
    row->addWidget(m_chatDock);

    connect(m_sectionPanel, &ReportSectionPanel::chatToggleClicked, this, [this] { toggleChat(false); });
    connect(m_sectionPanel->list(), &ReportSectionList::rowTapped, this, &ReportDetailView::chooseSection);
    connect(m_sectionPanel->list(), &ReportSectionList::editClicked, this, &ReportDetailView::editSection);
    connect(m_sectionPanel->list(), &ReportSectionList::deleteClicked, this,
            &ReportDetailView::deleteSection);
    connect(m_sectionPanel->list(), &ReportSectionList::rowMoved, this, &ReportDetailView::dropSection);
    connect(m_contentArea, &ReportContentArea::previousClicked, this, [this] {
        // On the first section this asks for index -1, which chooseSection turns down, as it does
        // an index past the end.
        if (const auto *s = loaded(); s && s->selectedSectionIndex)
            chooseSection(*s->selectedSectionIndex - 1);
    });
    connect(m_contentArea, &ReportContentArea::nextClicked, this, [this] {
        if (const auto *s = loaded(); s && s->selectedSectionIndex)
            chooseSection(*s->selectedSectionIndex + 1);
    });
    connect(m_sectionPanel, &ReportSectionPanel::reorderClicked, this, [this] {
        track(user_event_names::kReportDetailReorderSectionButtonClicked.toString());
        m_services.bloc->add(StartReorderEvent{});
    });
    connect(m_sectionPanel, &ReportSectionPanel::reorderSaveClicked, this, [this] {
        track(user_event_names::kReportDetailSaveReorderButtonClicked.toString());
        m_services.bloc->add(FinishReorderEvent{});
    });
    connect(m_sectionPanel, &ReportSectionPanel::reorderCancelClicked, this,
            [this] { m_services.bloc->add(CancelReorderEvent{}); });
    connect(m_sectionPanel, &ReportSectionPanel::newSectionSubmitted, this,
            &ReportDetailView::submitNewSection);

    connect(m_services.bloc.get(), &BlocBase::stateChanged, this, &ReportDetailView::onState);
    // The user's access to the report is read from the case list, so a change there can alter
    // which actions the panels offer.
    if (m_services.caseList)
        connect(m_services.caseList.get(), &BlocBase::stateChanged, this, [this] {
            if (const auto *s = loaded())
                rebuild(*s);
        });
    if (m_services.ui)
        m_services.ui->add(ui::HideNavAreaEvent{});
    // Has to exist before the first rebuild, which reads the width through it.
    m_windowWidth = new WindowWidthWatcher(this, [this] {
        if (const auto *s = loaded())
            rebuild(*s);
    });
    // The holder can already have a report loaded when the view is made, and the signal tells only
    // of later changes.
    onState();
}

// Back, the report's name, and room for the report's export menu.
QWidget *ReportDetailView::buildTopBar(QWidget *parent)
{
    auto *topBar = new QWidget(parent);
    topBar->setObjectName(u"reportTopBar"_s);
    topBar->setFixedHeight(52);
    auto *top = new QHBoxLayout(topBar);
    top->setContentsMargins(8, 0, 16, 0);
    auto *back = makeIconButton(
        {.icon = u"arrow_back"_s, .tooltip = u"Back"_s, .objectName = u"backButton"_s}, topBar);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_services.back)
            m_services.back();
    });
    top->addWidget(back);
    m_title->setObjectName(u"reportTitle"_s);
    QFont titleFont = kMyLightTheme.titleMedium();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_title, 1);
    // Without a downloads holder none of the three menus is made, hence the null checks elsewhere.
    // They start without a report and get it in rebuild. The side and section menus have no parent
    // here; the constructor hands them on to their panels.
    if (m_services.downloads) {
        namespace names = user_event_names;
        m_topExport = new DownloadMenuButton(
            {}, m_services.downloads, m_services.caseList,
            {.showLabel = true,
             .onSelected = [this] { track(names::kReportDetailExportButtonTopClicked.toString()); }},
            topBar);
        m_topExport->setObjectName(u"topExportMenu"_s);
        top->addWidget(m_topExport);
        m_sideExport = new DownloadMenuButton(
            {}, m_services.downloads, m_services.caseList,
            {.onSelected = [this] { track(names::kReportDetailExportButtonSideClicked.toString()); }});
        m_sideExport->setObjectName(u"sideExportMenu"_s);
        m_sectionExport =
            new DownloadMenuButton({}, m_services.downloads, m_services.caseList,
                                   {.sectionHeader = QString(), .onSelected = [this] {
                                        track(names::kReportDetailExportSectionButtonClicked.toString());
                                    }});
        m_sectionExport->setObjectName(u"sectionExportMenu"_s);
    }
    m_chatTopButton = makeIconButton(
        {.icon = u"chat"_s, .tooltip = u"Report Tallix"_s, .objectName = u"chatTopButton"_s}, topBar);
    top->addWidget(m_chatTopButton);
    connect(m_chatTopButton, &QToolButton::clicked, this, [this] { toggleChat(true); });
    return topBar;
}

// The source file a citation opened, beside the report on a wide window.
QWidget *ReportDetailView::buildSourcePanel()
{
    m_sourcePanel = new QWidget(this);
    m_sourcePanel->setObjectName(u"sourceFilePanel"_s);
    m_sourcePanel->setFixedWidth(kSidePanelWidth);
    auto *sourceLayout = new QHBoxLayout(m_sourcePanel);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->setSpacing(0);
    auto *sourceRule = new QFrame(m_sourcePanel);
    sourceRule->setFrameShape(QFrame::VLine);
    sourceRule->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    sourceLayout->addWidget(sourceRule);
    m_sourceViewer = new SourceFileViewer(m_sourcePanel);
    sourceLayout->addWidget(m_sourceViewer, 1);
    m_sourceViewer->setPageHeight(SourceFileViewer::pageHeightForWidth(kSidePanelWidth));
    // Closing only adds an event; the panel hides once a state without a source file comes back.
    m_sourceViewer->setOnClose([this] { m_services.bloc->add(CloseSourceFileEvent{}); });
    m_sourceViewer->setOnPopOut([this] { openSourceSheet(); });
    m_sourcePanel->hide();
    return m_sourcePanel;
}

// The sheets are shown by the overlay host, not by this view, so they have to be taken down here.
// The source sheet is popped with false, which its finished handler reads as "keep the file open",
// so no close event is added on the way out.
ReportDetailView::~ReportDetailView()
{
    if (m_editRoute)
        m_editRoute->pop();
    if (m_sourceRoute)
        m_sourceRoute->pop(false);
    // Its chat sheet goes while this view can still answer it.
    delete m_chatDock;
}

// Only redraws. Until a report of the new case is loaded, rebuild leaves the title empty, because
// the shown report's case no longer matches.
void ReportDetailView::setCaseId(const QString &caseId)
{
    m_caseId = caseId;
    if (const auto *s = loaded())
        rebuild(*s);
}

QWidget *ReportDetailView::sectionPanel() const { return m_sectionPanel; }
ReportSectionList *ReportDetailView::sectionList() const { return m_sectionPanel->list(); }
ReportContentSection *ReportDetailView::contentSection() const { return m_contentArea->contentSection(); }
ActionBar *ReportDetailView::actionBar() const { return m_contentArea->actionBar(); }
QPushButton *ReportDetailView::previousLink() const { return m_contentArea->previousLink(); }
QPushButton *ReportDetailView::nextLink() const { return m_contentArea->nextLink(); }
QToolButton *ReportDetailView::reorderButton() const { return m_sectionPanel->reorderButton(); }
QPushButton *ReportDetailView::reorderCancelButton() const { return m_sectionPanel->reorderCancelButton(); }
QPushButton *ReportDetailView::reorderSaveButton() const { return m_sectionPanel->reorderSaveButton(); }
QLineEdit *ReportDetailView::newSectionInput() const { return m_sectionPanel->newSectionInput(); }
QToolButton *ReportDetailView::addButton() const { return m_sectionPanel->addButton(); }
QLabel *ReportDetailView::newSectionError() const { return m_sectionPanel->newSectionError(); }
QWidget *ReportDetailView::contentVeil() const { return m_contentArea->veil(); }
QWidget *ReportDetailView::chatPanel() const { return m_chatDock; }
ReportChatroom *ReportDetailView::dockedChat() const { return m_chatDock->dockedChat(); }
ReportChatroom *ReportDetailView::sheetChat() const { return m_chatDock->sheetChat(); }
SourceFileViewer *ReportDetailView::chatSheetSourceViewer() const { return m_chatDock->sheetSourceViewer(); }
OverlayRoute *ReportDetailView::chatSheetRoute() const { return m_chatDock->sheetRoute(); }
QToolButton *ReportDetailView::chatToggle() const { return m_sectionPanel->chatToggle(); }

// Null while the holder is loading or in error. The pointer leads into the holder's current state,
// so it must not be kept across an added event or a wait; fetch it again instead.
const ReportDetailLoadedState *ReportDetailView::loaded() const
{
    return std::get_if<ReportDetailLoadedState>(&m_services.bloc->state());
}

int ReportDetailView::windowWidth() const { return m_windowWidth->width(); }

// Without a case list there is nothing to restrict the user, and write access is assumed.
AccessType ReportDetailView::reportAccess() const
{
    return m_services.caseList
               ? case_list::selectedCaseAccess(m_services.caseList->state(), FeatureType::report)
               : AccessType::write;
}

void ReportDetailView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Widgets can be shown many times, for example after being hidden; the view is counted on the
    // first showing only, and on a wide window the chat starts with it.
    if (!m_viewedTracked) {
        m_viewedTracked = true;
        // After the first frame.
        QTimer::singleShot(0, this, [this] {
            track(user_event_names::kReportDetailViewed.toString());
            if (windowWidth() > kWideAbove)
                m_services.bloc->add(StartTallixEvent{});
        });
    }
}

void ReportDetailView::onState()
{
    const auto &state = m_services.bloc->state();
    if (const auto *error = std::get_if<ReportDetailErrorState>(&state)) {
        // A header sent from the section list stays in its field to add again.
        if (!error->chat)
            m_sentHeader.reset();
        // The last argument is true when adding a section failed; it keeps the user in the report
        // after the dialog. The panels are not rebuilt for an error.
        showError(error->error, error->chat, error->failedAdd.has_value());
        return;
    }
    const auto *s = std::get_if<ReportDetailLoadedState>(&state);
    if (!s) {
        m_stack->setCurrentIndex(0);
        return;
    }

    // Copied: a reaction may add events, and the holder may move on meanwhile.
    const ReportDetailLoadedState current = *s;
    // Comes before the reactions, which work on widgets that should already show this state, such
    // as the field for a new section.
    rebuild(current);
    if (current.sourceFileFailure)
        tellSourceFileFailure(current.sourceFileFailure);
    reactTo(current);
}

// Brings every panel in line with the state, the window width and the user's access. It may run
// any number of times for the same state, so one-time reactions belong in reactTo.
void ReportDetailView::rebuild(const ReportDetailLoadedState &state)
{
    if (!state.report || state.loadingReportDetail) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    const int width = windowWidth();
    const bool narrow = width < kNarrowBelow;
    const AccessType access = reportAccess();

    // After a change of case the old report can still be loaded; its name is held back while its
    // case differs from the one shown. The cast holds because the constructor creates a
    // ReportTitle.
    static_cast<ReportTitle *>(m_title)->setName(state.report->caseId == m_caseId ? state.report->name
                                                                                  : QString());
    for (auto *menu : {m_topExport, m_sideExport, m_sectionExport}) {
        if (menu)
            menu->setReport(*state.report);
    }
    // The working copy that dropSection reorders at once, before the holder answers. Each rebuild
    // replaces it with the holder's order, so a local move lasts only until the next state.
    m_workingHeaders = state.displayedHeaders;

    m_sectionPanel->setVisible(!narrow);
    m_sectionPanel->showState(state, m_workingHeaders, access);
    const MarkdownSection *section = state.selectedSection();
    // Without a selected section the menu keeps the header it had.
    if (m_sectionExport && section)
        m_sectionExport->setSectionHeader(section->header);
    m_contentArea->showState(state);
    updateSourcePanel(state);
    updateChatPanel(state);
    reopenKeptEditor(state);
}

void ReportDetailView::reopenKeptEditor(const ReportDetailLoadedState &state)
{
    // Asked for from the announcement of kept changes after a sign-in: once the report shows and the user
    // may still write it, its section's editor opens again, starting from the kept text.
    if (!m_services.drafts || m_editRoute || state.isEditing || !state.report ||
        reportAccess() != AccessType::write)
        return;
    // A report that carries no case id is looked up under the view's own. editSection builds its
    // draft key by the same rule, so that both name the same draft.
    const QString caseId = state.report->caseId.isEmpty() ? m_caseId : state.report->caseId;
    // Asked for after all the checks above, so that a request is not fetched while the editor
    // could not open.
    const auto header = m_services.drafts->takeReopen(caseId, state.report->id);
    if (!header)
        return;
    for (int i = 0; i < state.markdownSections.size(); ++i) {
        if (state.markdownSections.at(i).header == *header) {
            // Not inside the state's own handling.
            QTimer::singleShot(0, this, [this, i] {
                // The section is selected before its editor opens, so that the page behind the
                // sheet shows the same one. editSection checks index and access again, as both may
                // have changed since the timer was set.
                if (const auto *s = loaded(); s && s->selectedSectionIndex != i)
                    m_services.bloc->add(SelectSectionEvent{i});
                editSection(i);
            });
            return;
        }
    }
}

// Feeds up to three viewers from one state: the side panel, the source sheet and the viewer inside
// the chat sheet. The side panel is used only on a wide window, with a file open or loading, and
// while the source sheet is not up.
void ReportDetailView::updateSourcePanel(const ReportDetailLoadedState &state)
{
    const bool wide = windowWidth() > kWideAbove;
    const bool open = state.sourceFile || state.loadingSourceFile;
    const bool panel = wide && open && !m_sourceInSheet;
    if (panel) {
        // An unchanged file is not set again, so that a rebuild for another reason does not
        // restart the viewer.
        if (m_sourceViewer->file() != state.sourceFile)
            m_sourceViewer->setFile(state.sourceFile);
        m_sourceViewer->setInitialPage(state.sourceFilePage);
        m_sourceViewer->setLoading(state.loadingSourceFile);
    }
    m_sourcePanel->setVisible(panel);
    // followCitation raises this flag before the state tells of any loading. Until then the sheet
    // counts as loading because of the flag, during the fetch because of the state. If the fetch
    // ends without a file, both are false and the "--" entry below is shown.
    if (state.loadingSourceFile)
        m_sheetFetchPending = false;
    // A fetch that ended without a file (none, or one without its text) shows "--", not a loading line
    // that would never end.
    const bool sheetLoading = state.loadingSourceFile || (!state.sourceFile && m_sheetFetchPending);
    std::optional<FileEntity> sheetFile = state.sourceFile;
    if (!sheetFile && !sheetLoading) {
        sheetFile = FileEntity{};
        sheetFile->name = u"--"_s;
    }
    SourceFileViewer *chatSheetViewer = m_chatDock->sheetSourceViewer();
    for (SourceFileViewer *viewer : {m_sheetViewer.data(), chatSheetViewer}) {
        if (!viewer)
            continue;
        // The chat sheet holds more than the file, so its viewer is hidden when none is open. The
        // source sheet consists of its viewer alone and is closed as a whole.
        if (viewer == chatSheetViewer)
            viewer->setVisible(open);
        if (viewer->file() != sheetFile)
            viewer->setFile(sheetFile);
        viewer->setInitialPage(state.sourceFilePage);
        viewer->setLoading(sheetLoading);
    }
}

void ReportDetailView::updateChatPanel(const ReportDetailLoadedState &state)
{
    m_chatDock->showState(state);
    // On a wide window the section panel's toggle serves instead. Both are disabled during
    // editing, when toggleChat does nothing either.
    m_chatTopButton->setVisible(windowWidth() <= kWideAbove);
    m_chatTopButton->setEnabled(!state.isEditing);
    m_sectionPanel->setChatEnabled(!state.isEditing);
}

void ReportDetailView::toggleChat(bool fromTopBar)
{
    const auto *s = loaded();
    if (!s || s->isEditing)
        return;
    track(user_event_names::kReportDetailReportTallixButtonClicked.toString());
    // Beside the report there is room for the chat only on a wide window; otherwise an open chat is seen
    // only in its sheet. A press must never leave the chat open but unseen, nor take two presses to show.
    const bool wide = windowWidth() > kWideAbove;
    // On a narrow window with the chat open but no sheet, the first press only brings up the
    // sheet; the next one ends the chat. On a wide window a single press ends it.
    if (s->showTallix) {
        if (!wide && !m_chatDock->sheetRoute()) {
            m_chatDock->openSheet();
            return;
        }
        m_services.bloc->add(ExitTallixEvent{});
        return;
    }
    m_services.bloc->add(StartTallixEvent{});
    if (fromTopBar || !wide)
        m_chatDock->openSheet();
}

void ReportDetailView::popOutChat() { m_chatDock->popOut(); }

// Keeps a timer exactly as long as an answer is awaited. Repeated states with the same answer
// pending leave the running timer alone, so its interval is not restarted.
void ReportDetailView::updatePolling(const ReportDetailLoadedState &state)
{
    if (state.isAwaitingAnswer) {
        if (m_pollTimer)
            return;
        m_pollTimer = new QTimer(this);
        m_pollTimer->setObjectName(u"chatPollTimer"_s);
        m_pollTimer->setInterval(kPollIntervalMs);
        connect(m_pollTimer, &QTimer::timeout, this, [this] {
            // A hidden view skips its turn but keeps the timer, so polling goes on by itself when
            // the view shows again.
            if (isVisible())
                m_services.bloc->add(PollMessagesEvent{});
        });
        m_pollTimer->start();
        return;
    }
    delete m_pollTimer;
    m_pollTimer = nullptr;
}

// Handles what a state reports as just happened. It is called from onState alone; calling it from
// rebuild would show the same messages again at each change of width.
void ReportDetailView::reactTo(const ReportDetailLoadedState &state)
{
    updatePolling(state);
    auto *host = OverlayHost::of(this);
    // Without an overlay host the messages are dropped, while tracking and the follow-up events
    // still take place.
    const auto snack = [host](const QString &text) {
        if (host)
            host->showSnackBar(text);
    };
    if (state.finishedMarkdownUpdate) {
        snack(u"Your report has been updated."_s);
        track(user_event_names::kReportDetailSectionContentUpdated.toString());
    }
    if (state.finishedSectionReorder) {
        snack(u"The order has been saved."_s);
        track(user_event_names::kReportDetailSectionOrderUpdated.toString());
    }
    if (state.deletedMarkdownSection) {
        snack(u"This section has been deleted."_s);
        track(user_event_names::kReportDetailSectionDeleted.toString());
    }
    if (state.addedMarkdownSection) {
        // The field is emptied only if it still holds what was sent. After sending "Summary", a
        // field with " Summary " is cleared, but "Summary 2", typed in the meantime, stays. A
        // section added from elsewhere has no sent header and leaves the field alone.
        if (QLineEdit *input = m_sectionPanel->newSectionInput();
            m_sentHeader && input->text().trimmed() == *m_sentHeader)
            input->clear();
        m_sentHeader.reset();
        snack(u"The section has been added."_s);
        track(user_event_names::kReportDetailSectionAdded.toString());
        // After the next frame, so that the list shows the new entry first.
        const int last = int(state.markdownSections.size()) - 1;
        QTimer::singleShot(0, this, [this, last] {
            if (last >= 0)
                m_services.bloc->add(SelectSectionEvent{last});
        });
    }
    if (state.sectionHeaderTaken)
        tellHeaderTaken(*state.sectionHeaderTaken, state);
    if (state.deleteChangedElsewhere)
        confirmDeleteChanged(*state.deleteChangedElsewhere);
    if (state.orderNotSaved)
        tellOrderNotSaved(*state.orderNotSaved);
    // These four change the report's content or order, and the owner is told of the report's id so
    // that it can take the change into account.
    const bool changed = state.finishedMarkdownUpdate || state.finishedSectionReorder ||
                         state.deletedMarkdownSection || state.addedMarkdownSection;
    if (changed && state.report && m_services.reportChanged)
        m_services.reportChanged(state.report->id);
    if (state.conversationUpdated)
        track(user_event_names::kReportTallixMessageReceived.toString());
}

// The arguments are taken by value because the coroutine outlives the call while the dialog is
// open. A refused session shows nothing here. After the dialog the user is led back, unless one of
// the conditions below keeps the report open.
QCoro::Task<> ReportDetailView::showError(std::exception_ptr error, bool chat, bool stay)
{
    QPointer<ReportDetailView> self(this);
    if (ErrorHandlingService::isRefusedSession(error))
        co_return;
    const QString text = m_services.errors ? m_services.errors->getErrorMsg(error) : u"Unknown Error"_s;
    auto *host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<OverlayRoute> route = showErrorDialog(host, text);
    if (!route)
        co_return;
    m_errorRoute = route;
    co_await route->result();
    // The chat's failures concern the chat alone, and a refused new section is still typed: the user stays
    // with the report and may try again.
    if (!self || chat || stay)
        co_return;
    // An open editor may hold text not saved yet (a failed save keeps it for another try): leaving the
    // report would take the sheet, and the text, with it.
    if (self->m_editRoute && !self->m_editRoute->isFinished())
        co_return;
    if (self->m_services.back)
        self->m_services.back();
}

// The page is read at the moment of the event, so later navigation does not change what is
// recorded. Without a user event holder the call does nothing.
void ReportDetailView::track(const QString &eventName, std::optional<JsonMap> details)
{
    if (!m_services.userEvents)
        return;
    const QString page = m_services.currentPath ? m_services.currentPath() : QString();
    m_services.userEvents->add(TrackGeneralEvent{page, eventName, std::move(details)});
}

void ReportDetailView::chooseSection(int index)
{
    const auto *s = loaded();
    if (!s || index < 0 || index >= s->markdownSections.size() || s->selectedSectionIndex == index)
        return;
    // The headers are a separate list from the sections checked above, hence the range check of
    // its own; if it is shorter, an empty name is recorded.
    const QString header = index < m_workingHeaders.size() ? m_workingHeaders.at(index) : QString();
    track(user_event_names::kReportDetailSectionClicked.toString(), JsonMap{{u"section"_s, header}});
    m_services.bloc->add(SelectSectionEvent{index});
}

void ReportDetailView::copySelectedSection()
{
    const auto *s = loaded();
    const MarkdownSection *section = s ? s->selectedSection() : nullptr;
    if (!section)
        return;
    track(user_event_names::kReportDetailCopySectionButtonClicked.toString());
    // A text of exactly the limit is still copied at once; only a longer one brings up the
    // question.
    if (section->markdown.size() <= kCopyWarningAbove)
        putOnClipboard(section->markdown);
    else
        confirmCopy(section->markdown);
}

// Holds its own copy of the text, so the user gets what the question was about even if the section
// changes while it is open.
QCoro::Task<> ReportDetailView::confirmCopy(QString markdown)
{
    QPointer<ReportDetailView> self(this);
    const QString question = u"You're about to copy content with "_s + QString::number(markdown.size()) +
                             u" characters. \nThis may cause your device or browser to lag or become "
                             u"unresponsive. \nDo you still want to proceed?"_s;
    const bool yes = co_await confirm(this, question);
    if (self && yes)
        self->putOnClipboard(markdown);
}

void ReportDetailView::putOnClipboard(const QString &markdown)
{
    // The clipboard gets the text as simplifySourceLink returns it, not the stored markdown.
    QGuiApplication::clipboard()->setText(StringFunctions::simplifySourceLink(markdown));
    if (auto *host = OverlayHost::of(this))
        host->showSnackBar(u"The message is copied to clipboard"_s);
}

void ReportDetailView::submitNewSection(bool fromAddButton)
{
    if (reportAccess() != AccessType::write)
        return;
    QLineEdit *input = m_sectionPanel->newSectionInput();
    const auto error = validateNewSectionHeader(input->text(), m_workingHeaders);
    // Set on success too, which removes the message of an earlier attempt.
    m_sectionPanel->setNewSectionError(error);
    if (error)
        return;
    if (fromAddButton)
        track(user_event_names::kReportDetailAddSectionButtonClicked.toString());
    // Kept trimmed for the comparison in reactTo. The field is not emptied yet, so that a refused
    // header is still there to correct.
    m_sentHeader = input->text().trimmed();
    m_services.bloc->add(AddMarkdownSectionEvent{*m_sentHeader, std::nullopt});
}

void ReportDetailView::editSection(int index)
{
    const auto *s = loaded();
    // An existing route means an editor is already open; a second one is not opened over it.
    if (!s || index < 0 || index >= s->markdownSections.size() || m_editRoute ||
        reportAccess() != AccessType::write)
        return;
    track(user_event_names::kReportDetailEditSectionButtonClicked.toString());
    // The path the sheet opened on names its save.
    const QString openedOn = m_services.currentPath ? m_services.currentPath() : QString();
    const MarkdownSection &section = s->markdownSections.at(index);
    std::optional<SectionEditSheet::Drafting> drafting;
    // Drafts are filed under case, report and section header, so they can be kept only when the
    // report itself is loaded.
    if (m_services.drafts && s->report)
        drafting = SectionEditSheet::Drafting{
            m_services.drafts,
            {s->report->caseId.isEmpty() ? m_caseId : s->report->caseId, s->report->id, section.header}};
    auto *sheet = new SectionEditSheet(section, m_services.bloc, std::move(drafting));
    // Leaves 60 pixels of the window free: a height of 800 gives 740. A height of 240 would give
    // 180 and is raised to 200. Without a window or a known width it is 400.
    sheet->setMinimumHeight(std::max(200, windowWidth() > 0 && window() ? window()->height() - 60 : 400));
    m_editSheet = sheet;
    if (auto *host = OverlayHost::of(this))
        m_editRoute =
            host->showBottomSheet(sheet, OverlayOptions{.dismissible = false, .scrollControlled = true});
    // The sheet cannot be dismissed by the user from outside and only asks to be closed; the route
    // is popped here. A save is tracked under the path from when the sheet opened, even if the
    // location has changed since.
    connect(sheet, &SectionEditSheet::closeRequested, this, [this, openedOn](bool saved) {
        if (saved && m_services.userEvents)
            m_services.userEvents->add(TrackGeneralEvent{
                openedOn, user_event_names::kReportDetailSaveEditedSectionButtonClicked.toString(), {}});
        if (m_editRoute)
            m_editRoute->pop(saved);
    });
    // Added last, because `section` refers into the holder's current state, which this event may
    // replace.
    m_services.bloc->add(EditMarkdownSectionEvent{});
}

void ReportDetailView::deleteSection(int index)
{
    const auto *s = loaded();
    if (!s || index < 0 || index >= s->markdownSections.size() || reportAccess() != AccessType::write)
        return;
    track(user_event_names::kReportDetailDeleteSectionButtonClicked.toString());
    // The header is passed on rather than the index, since the list may change before the user
    // answers.
    confirmDelete(s->markdownSections.at(index).header);
}

QCoro::Task<> ReportDetailView::confirmDelete(QString header)
{
    QPointer<ReportDetailView> self(this);
    const bool yes = co_await confirm(this, u"Are you sure you want to delete this section?"_s);
    if (self && yes)
        self->m_services.bloc->add(DeleteMarkdownSectionEvent{header});
}

// Called when a new section's header is already in use. Whether content came with it tells the two
// origins apart: none means the field under the list, otherwise it was an answer from the chat.
void ReportDetailView::tellHeaderTaken(const SectionHeaderTaken &taken, const ReportDetailLoadedState &state)
{
    QList<QString> stored;
    for (const auto &section : state.markdownSections)
        stored.append(section.header);
    if (!taken.content) {
        // From the input under the list: the header goes back into it with the reason, as if it had
        // been refused on the spot; the list now shows the other person's section.
        m_sentHeader.reset();
        QLineEdit *input = m_sectionPanel->newSectionInput();
        // Put back only into an empty field, so that something typed in the meantime is not
        // overwritten. The message is about the refused header in either case.
        if (input->text().trimmed().isEmpty())
            input->setText(taken.header);
        m_sectionPanel->setNewSectionError(validateNewSectionHeader(taken.header, stored));
        input->setFocus();
        return;
    }
    // From the chat: the window it was asked in opens again, holding the header and saying why, so that
    // the answer can go under another one.
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // A window still open on that header says it itself.
    for (const auto *open : host->findChildren<AddMarkdownSectionWindow *>()) {
        if (open->sentHeader() == taken.header)
            return;
    }
    // The new window receives the stored headers and the content of the answer, so the user has
    // only to choose another header. It is marked as refused before it is shown.
    auto *window = AddMarkdownSectionWindow::forReport(
        m_services.bloc, QSet<QString>(stored.cbegin(), stored.cend()), taken.content);
    window->setObjectName(u"chatAddSectionWindow"_s);
    window->refuse(taken.header);
    host->showDialog(window);
}

// Unlike confirmDelete, this sends the stored text along with the header, tying the consent to
// that version of the section.
QCoro::Task<> ReportDetailView::confirmDeleteChanged(DeleteChangedElsewhere changed)
{
    QPointer<ReportDetailView> self(this);
    const bool yes = co_await confirm(this, kDeleteChangedElsewhereQuestion);
    // What the user now saw and chose to delete; should it change again, the user is asked again.
    if (self && yes)
        self->m_services.bloc->add(DeleteMarkdownSectionEvent{changed.header, changed.storedMarkdown});
}

// There are two outcomes. If the sections themselves changed, the user is only told. If just the
// order differs, a yes finishes the reordering with the stored order passed along, and a no
// cancels it.
QCoro::Task<> ReportDetailView::tellOrderNotSaved(OrderNotSaved notSaved)
{
    QPointer<ReportDetailView> self(this);
    if (notSaved.why == OrderNotSaved::Why::sectionsChanged) {
        co_await showNotice(this, kOrderNotSavedTitle, kSectionsChangedWhileOrdering);
        co_return;
    }
    const bool replace = co_await confirm(this, kOrderChangedElsewhereQuestion);
    if (!self)
        co_return;
    if (replace)
        self->m_services.bloc->add(FinishReorderEvent{notSaved.storedOrder});
    else
        self->m_services.bloc->add(CancelReorderEvent{});
}

void ReportDetailView::dropSection(int from, int to)
{
    const auto *s = loaded();
    if (!s || !s->isReordering)
        return;
    // The visible list moves first, and a move it turns down ends here. The same move is then made
    // in the working headers and sent to the holder, so that all three stay in step.
    if (!m_sectionPanel->list()->sectionModel()->moveRow(from, to))
        return;
    ReportDetailBloc::reorder(from, to, m_workingHeaders);
    m_services.bloc->add(ChangeOrderEvent{from, to});
}

void ReportDetailView::followCitation(const QString &fileId, const QString &page)
{
    bool ok = false;
    // " 7 " gives 7, while "3-4" and an empty text fail.
    const int number = page.trimmed().toInt(&ok);
    // A page that is not a whole number opens nothing.
    if (!ok)
        return;
    m_services.bloc->add(SelectSourceFileEvent{fileId, number});
    // There is no room for a side panel here, so the file goes into a sheet. The flag is set
    // first, because openSourceSheet fills its viewer at once and would otherwise show "--" before
    // the loading begins.
    if (windowWidth() <= kWideAbove) {
        m_sheetFetchPending = true;
        openSourceSheet();
    }
}

// Shows the message without waiting for the dialog, as nothing has to follow it. A refused session
// is passed over, as in showError.
void ReportDetailView::tellSourceFileFailure(const std::exception_ptr &error)
{
    // Only the file's panel is gone: unlike a failure of the report, this one keeps the user in it.
    if (ErrorHandlingService::isRefusedSession(error))
        return;
    const QString text = m_services.errors ? m_services.errors->getErrorMsg(error) : u"Unknown Error"_s;
    if (auto *host = OverlayHost::of(this))
        showErrorDialog(host, text);
}

// Shows the source file in a sheet, at most one at a time. The route's result tells how it ended:
// true or no result closes the file, false keeps it open.
void ReportDetailView::openSourceSheet()
{
    auto *host = OverlayHost::of(this);
    if (!host || m_sourceRoute)
        return;
    // Docking back is offered only to a sheet opened on a wide window, where the side panel has
    // room to take the file.
    const bool wideAtOpening = windowWidth() > kWideAbove;
    // Set before the update at the end, which then hides the side panel and leaves the file to the
    // sheet alone.
    m_sourceInSheet = true;
    auto *viewer = new SourceFileViewer;
    viewer->setObjectName(u"sourceFileSheetViewer"_s);
    viewer->setMinimumHeight(window() ? window()->height() - 60 : 400);
    viewer->setPageHeight(SourceFileViewer::pageHeightForWidth(windowWidth()));
    m_sheetViewer = viewer;
    m_sourceRoute =
        host->showBottomSheet(viewer, OverlayOptions{.dismissible = true, .scrollControlled = true});
    // The viewer's callbacks hold the route by a guarded pointer and do nothing once it is gone.
    QPointer<OverlayRoute> route = m_sourceRoute;
    viewer->setOnClose([route] {
        if (route)
            route->pop(true);
    });
    if (wideAtOpening)
        viewer->setOnDockBack([route] {
            if (route)
                route->pop(false);
        });
    connect(m_sourceRoute, &OverlayRoute::finished, this, [this](const QVariant &result) {
        // Dragged down or tapped away counts as closed.
        if (!result.isValid() || result.toBool())
            m_services.bloc->add(CloseSourceFileEvent{});
        // Cleared before the update, so that a file kept open by docking back appears in the side
        // panel right away.
        m_sourceInSheet = false;
        if (const auto *s = loaded())
            updateSourcePanel(*s);
    });
    // The new viewer is still empty; this hands it the current file, page and loading state
    // without waiting for the next state.
    if (const auto *s = loaded())
        updateSourcePanel(*s);
}

} // namespace vesparo
