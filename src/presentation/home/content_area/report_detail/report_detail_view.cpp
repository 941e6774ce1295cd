#include "presentation/home/content_area/report_detail/report_detail_view.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/report_detail/report_detail_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/string_functions.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/case_action_access_shield.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/new_section_header.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/report_download/download_menu_button.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

namespace {

// The translucent white veil over the content area while a section is chosen or added.
class ContentVeil final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
    }
};

// The content area: the section fills it, the action bar floats over its top right corner and the veil
// over all of it.
class ContentArea final : public QWidget {
public:
    ContentArea(QWidget *parent)
        : QWidget(parent)
    {}
    QWidget *body = nullptr;
    QWidget *bar = nullptr;
    QWidget *veil = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

public:
    void place()
    {
        if (body)
            body->setGeometry(rect());
        if (bar) {
            bar->adjustSize();
            bar->move(width() - bar->width() - 20, 10);
            bar->raise();
            // The section's "Rebuilding Section..." notice stays clear of the bar.
            if (auto *section = qobject_cast<ReportContentSection *>(body))
                section->setTopRightReserve(bar->isVisible() ? bar->width() + 8 : 0);
        }
        if (veil) {
            veil->setGeometry(rect());
            veil->raise();
        }
    }
};

QToolButton *iconButton(const QString &name, const QString &iconName, const QString &tip, QWidget *parent,
                        QColor color = kMyLightTheme.color(kMyLightTheme.primary))
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon(iconName, color));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *navLink(const QString &name, QWidget *parent)
{
    auto *link = new QPushButton(parent);
    link->setObjectName(name);
    link->setProperty("variant", u"text"_s);
    link->setCursor(Qt::PointingHandCursor);
    link->setMaximumWidth(360);
    return link;
}

} // namespace

ReportDetailView::ReportDetailView(QString caseId, Services services, QWidget *parent)
    : QWidget(parent)
    , m_caseId(std::move(caseId))
    , m_services(std::move(services))
    , m_stack(new QStackedWidget(this))
    , m_title(new QLabel(this))
    , m_sectionPanel(new QWidget(this))
    , m_panelHead(new QStackedWidget(this))
    , m_reorder(iconButton(u"reorderButton"_s, u"swap_vert"_s, u"Reorder"_s, this))
    , m_reorderCancel(new QPushButton(u"Cancel"_s, this))
    , m_reorderSave(new QPushButton(u"Save"_s, this))
    , m_savingOrder(new QLabel(u"Saving..."_s, this))
    , m_list(new ReportSectionList(this))
    , m_newSectionRow(new QWidget(this))
    , m_newSection(new QLineEdit(this))
    , m_add(iconButton(u"addSectionButton"_s, u"add_circle"_s, u"Add"_s, this))
    , m_newSectionError(new QLabel(this))
    , m_contentArea(new ContentArea(this))
    , m_content(new ReportContentSection(
          [this](const QString &fileId, const QString &page, const std::optional<QString> &,
                 const std::optional<QString> &) { followCitation(fileId, page); },
          this))
    , m_actionBar(new ActionBar([this] { copySelectedSection(); }, this))
    , m_navBar(new QWidget(this))
    , m_previous(navLink(u"previousSection"_s, this))
    , m_next(navLink(u"nextSection"_s, this))
    , m_veil(new ContentVeil(this))
    , m_veilLine(new MyLoadingFadingLine(std::chrono::milliseconds(500), this))
    , m_sourcePanel(new QWidget(this))
    , m_sourceViewer(new SourceFileViewer(this))
    , m_chatTopButton(iconButton(u"chatTopButton"_s, u"chat"_s, u"Report Tallix"_s, this))
    , m_chatToggle(iconButton(u"chatToggle"_s, u"chat"_s, u"Report Tallix"_s, this))
    , m_chatSide(new QWidget(this))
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
    row->addWidget(m_sourcePanel);
    row->addWidget(m_chatSide);

    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);

    // Top bar: back, the report's name, and room for the report's export menu.
    auto *topBar = new QWidget(main);
    topBar->setObjectName(u"reportTopBar"_s);
    topBar->setFixedHeight(52);
    auto *top = new QHBoxLayout(topBar);
    top->setContentsMargins(8, 0, 16, 0);
    auto *back = iconButton(u"backButton"_s, u"arrow_back"_s, u"Back"_s, topBar);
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
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_title, 1);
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
        m_actionBar->exportSlot()->addWidget(m_sectionExport);
    }
    top->addWidget(m_chatTopButton);
    connect(m_chatTopButton, &QToolButton::clicked, this, [this] { toggleChat(true); });
    mainColumn->addWidget(topBar);
    auto *rule = new QFrame(main);
    rule->setProperty("variant", u"divider"_s);
    mainColumn->addWidget(rule);

    auto *body = new QWidget(main);
    auto *bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    mainColumn->addWidget(body, 1);

    // Section list panel.
    m_sectionPanel->setObjectName(u"sectionPanel"_s);
    m_sectionPanel->setFixedWidth(kSectionListWidth);
    auto *panel = new QVBoxLayout(m_sectionPanel);
    panel->setContentsMargins(0, 0, 0, 8);
    panel->setSpacing(0);
    auto *normalHead = new QWidget(m_sectionPanel);
    auto *normalRow = new QHBoxLayout(normalHead);
    normalRow->setContentsMargins(12, 4, 8, 4);
    auto *sectionsLabel = new QLabel(u"Sections"_s, normalHead);
    QFont bold = sectionsLabel->font();
    bold.setBold(true);
    sectionsLabel->setFont(bold);
    normalRow->addWidget(sectionsLabel, 1);
    // Chat, export, reorder.
    m_chatToggle->setParent(normalHead);
    normalRow->addWidget(m_chatToggle);
    if (m_sideExport)
        normalRow->addWidget(m_sideExport);
    auto *reorderReadOnly = iconButton(u"reorderReadOnly"_s, u"swap_vert"_s, QString(), normalHead,
                                       kMyLightTheme.color(kMyLightTheme.disabledGrey));
    // Without a case list (a view on its own) the writes are open.
    const auto shielded = [this](QWidget *child, QWidget *readOnlyChild, QWidget *holder) -> QWidget * {
        if (m_services.caseList)
            return new CaseActionAccessShield(m_services.caseList, FeatureType::report, child, readOnlyChild,
                                              holder);
        readOnlyChild->hide();
        return child;
    };
    normalRow->addWidget(shielded(m_reorder, reorderReadOnly, normalHead));
    connect(m_chatToggle, &QToolButton::clicked, this, [this] { toggleChat(false); });
    m_panelHead->addWidget(normalHead);
    auto *reorderHead = new QWidget(m_sectionPanel);
    auto *reorderRow = new QHBoxLayout(reorderHead);
    reorderRow->setContentsMargins(12, 4, 8, 4);
    reorderRow->addStretch(1);
    m_reorderCancel->setObjectName(u"reorderCancel"_s);
    m_reorderCancel->setProperty("variant", u"text"_s);
    m_reorderSave->setObjectName(u"reorderSave"_s);
    m_reorderSave->setProperty("variant", u"outlined"_s);
    reorderRow->addWidget(m_reorderCancel);
    reorderRow->addWidget(m_reorderSave);
    m_panelHead->addWidget(reorderHead);
    auto *savingHead = new QWidget(m_sectionPanel);
    auto *savingRow = new QHBoxLayout(savingHead);
    savingRow->setContentsMargins(12, 4, 8, 4);
    setForeground(m_savingOrder, kMyLightTheme.color(kMyLightTheme.secondaryText));
    savingRow->addWidget(m_savingOrder, 1, Qt::AlignRight);
    m_panelHead->addWidget(savingHead);
    m_panelHead->setFixedHeight(48);
    panel->addWidget(m_panelHead);
    panel->addWidget(m_list, 1);

    // The new-section input; read access gets a read-only twin.
    auto *inputRow = new QHBoxLayout(m_newSectionRow);
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(4);
    m_newSection->setObjectName(u"newSectionInput"_s);
    m_newSection->setPlaceholderText(u"Enter new section header..."_s);
    inputRow->addWidget(m_newSection, 1);
    inputRow->addWidget(m_add);
    auto *readOnlyRow = new QWidget(this);
    auto *readOnlyLayout = new QHBoxLayout(readOnlyRow);
    readOnlyLayout->setContentsMargins(0, 0, 0, 0);
    readOnlyLayout->setSpacing(4);
    auto *readOnlyInput = new QLineEdit(readOnlyRow);
    readOnlyInput->setObjectName(u"newSectionInputReadOnly"_s);
    readOnlyInput->setPlaceholderText(m_newSection->placeholderText());
    readOnlyInput->setReadOnly(true);
    readOnlyLayout->addWidget(readOnlyInput, 1);
    auto *readOnlyAdd = iconButton(u"addSectionReadOnly"_s, u"add_circle"_s, QString(), readOnlyRow,
                                   kMyLightTheme.color(kMyLightTheme.disabledGrey));
    readOnlyAdd->setIconSize(QSize(18, 18));
    readOnlyAdd->setEnabled(false);
    readOnlyLayout->addWidget(readOnlyAdd);
    auto *inputArea = new QWidget(m_sectionPanel);
    m_inputArea = inputArea;
    auto *inputColumn = new QVBoxLayout(inputArea);
    inputColumn->setContentsMargins(12, 8, 8, 0);
    inputColumn->setSpacing(2);
    inputColumn->addWidget(shielded(m_newSectionRow, readOnlyRow, inputArea));
    m_newSectionError->setObjectName(u"newSectionError"_s);
    m_newSectionError->setWordWrap(true);
    m_newSectionError->setMaximumHeight(m_newSectionError->fontMetrics().lineSpacing() * 2 + 2);
    setForeground(m_newSectionError, kMyLightTheme.color(kMyLightTheme.error));
    m_newSectionError->hide();
    inputColumn->addWidget(m_newSectionError);
    panel->addWidget(inputArea);
    bodyRow->addWidget(m_sectionPanel);
    auto *panelRule = new QFrame(body);
    panelRule->setFrameShape(QFrame::VLine);
    panelRule->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    bodyRow->addWidget(panelRule);

    // Content area and, under it, the previous and next links.
    auto *contentColumn = new QWidget(body);
    auto *contentLayout = new QVBoxLayout(contentColumn);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto *area = static_cast<ContentArea *>(m_contentArea);
    m_content->setParent(area);
    m_actionBar->setParent(area);
    m_veil->setParent(area);
    area->body = m_content;
    area->bar = m_actionBar;
    area->veil = m_veil;
    auto *veilLayout = new QVBoxLayout(m_veil);
    m_veilLine->setParent(m_veil);
    veilLayout->addWidget(m_veilLine, 0, Qt::AlignCenter);
    m_veil->hide();
    contentLayout->addWidget(m_contentArea, 1);
    m_navBar->setObjectName(u"sectionNavBar"_s);
    m_navBar->setFixedHeight(50);
    auto *nav = new QHBoxLayout(m_navBar);
    nav->setContentsMargins(12, 0, 12, 0);
    m_previous->setIcon(icon(u"chevron_left", kMyLightTheme.color(kMyLightTheme.primary)));
    m_next->setIcon(icon(u"chevron_right", kMyLightTheme.color(kMyLightTheme.primary)));
    m_next->setLayoutDirection(Qt::RightToLeft);
    nav->addWidget(m_previous);
    nav->addStretch(1);
    nav->addWidget(m_next);
    contentLayout->addWidget(m_navBar);
    bodyRow->addWidget(contentColumn, 1);

    // The source file a citation opened, beside the report on a wide window.
    m_sourcePanel->setObjectName(u"sourceFilePanel"_s);
    m_sourcePanel->setFixedWidth(kSidePanelWidth);
    auto *sourceLayout = new QHBoxLayout(m_sourcePanel);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->setSpacing(0);
    auto *sourceRule = new QFrame(m_sourcePanel);
    sourceRule->setFrameShape(QFrame::VLine);
    sourceRule->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    sourceLayout->addWidget(sourceRule);
    sourceLayout->addWidget(m_sourceViewer, 1);
    m_sourceViewer->setPageHeight(int((kSidePanelWidth - 20) * 1.29 + 30));
    m_sourceViewer->setOnClose([this] { m_services.bloc->add(CloseSourceFileEvent{}); });
    m_sourceViewer->setOnPopOut([this] { openSourceSheet(); });
    m_sourcePanel->hide();

    // The chat beside the report on a wide window, rebuilt each time it is shown there.
    m_chatSide->setObjectName(u"chatSidePanel"_s);
    m_chatSide->setFixedWidth(kSidePanelWidth);
    auto *chatLayout = new QHBoxLayout(m_chatSide);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    chatLayout->setSpacing(0);
    auto *chatRule = new QFrame(m_chatSide);
    chatRule->setFrameShape(QFrame::VLine);
    chatRule->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    chatLayout->addWidget(chatRule);
    m_chatSide->hide();

    connect(m_list, &ReportSectionList::rowTapped, this, &ReportDetailView::chooseSection);
    connect(m_list, &ReportSectionList::editClicked, this, &ReportDetailView::editSection);
    connect(m_list, &ReportSectionList::deleteClicked, this, &ReportDetailView::deleteSection);
    connect(m_list, &ReportSectionList::rowMoved, this, &ReportDetailView::dropSection);
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (const auto *s = loaded(); s && s->selectedSectionIndex)
            chooseSection(*s->selectedSectionIndex - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (const auto *s = loaded(); s && s->selectedSectionIndex)
            chooseSection(*s->selectedSectionIndex + 1);
    });
    connect(m_reorder, &QToolButton::clicked, this, [this] {
        track(u"vs_user_report-detail-reorder-section-button_clicked"_s);
        m_services.bloc->add(StartReorderEvent{});
    });
    connect(m_reorderSave, &QPushButton::clicked, this, [this] {
        track(u"vs_user_report-detail-save-reorder-button_clicked"_s);
        m_services.bloc->add(FinishReorderEvent{});
    });
    connect(m_reorderCancel, &QPushButton::clicked, this,
            [this] { m_services.bloc->add(CancelReorderEvent{}); });
    connect(m_add, &QToolButton::clicked, this, [this] { submitNewSection(true); });
    connect(m_newSection, &QLineEdit::returnPressed, this, [this] { submitNewSection(false); });

    connect(m_services.bloc.get(), &BlocBase::stateChanged, this, &ReportDetailView::onState);
    if (m_services.caseList)
        connect(m_services.caseList.get(), &BlocBase::stateChanged, this, [this] {
            if (const auto *s = loaded())
                rebuild(*s);
        });
    if (m_services.ui)
        m_services.ui->add(ui::HideNavAreaEvent{});
    onState();
}

ReportDetailView::~ReportDetailView()
{
    if (m_editRoute)
        m_editRoute->pop();
    if (m_sourceRoute)
        m_sourceRoute->pop(false);
    if (m_chatRoute) {
        // Closing the view leaves the chat open in the holder.
        m_chatInSheet = false;
        m_chatRoute->disconnect(this);
        if (m_sheetChat)
            m_sheetChat->saveInput();
        m_chatRoute->pop(false);
    }
    if (m_dockedChat)
        m_dockedChat->saveInput();
}

void ReportDetailView::setCaseId(const QString &caseId)
{
    m_caseId = caseId;
    if (const auto *s = loaded())
        rebuild(*s);
}

const ReportDetailLoadedState *ReportDetailView::loaded() const
{
    return std::get_if<ReportDetailLoadedState>(&m_services.bloc->state());
}

int ReportDetailView::windowWidth() const { return window() ? window()->width() : width(); }

AccessType ReportDetailView::reportAccess() const
{
    return m_services.caseList
               ? case_list::selectedCaseAccess(m_services.caseList->state(), FeatureType::report)
               : AccessType::write;
}

void ReportDetailView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow)
            m_watchedWindow->installEventFilter(this);
    }
    if (const auto *s = loaded())
        rebuild(*s);
    if (!m_viewedTracked) {
        m_viewedTracked = true;
        // After the first frame.
        QTimer::singleShot(0, this, [this] {
            track(u"vs_user_report-detail_viewed"_s);
            if (windowWidth() > kWideAbove)
                m_services.bloc->add(StartTallixEvent{});
        });
    }
}

bool ReportDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        if (const auto *s = loaded())
            rebuild(*s);
    }
    return QWidget::eventFilter(watched, event);
}

void ReportDetailView::onState()
{
    const auto &state = m_services.bloc->state();
    if (const auto *error = std::get_if<ReportDetailErrorState>(&state)) {
        showError(error->error);
        return;
    }
    const auto *s = std::get_if<ReportDetailLoadedState>(&state);
    if (!s) {
        m_stack->setCurrentIndex(0);
        return;
    }
    // Copied: a reaction may add events, and the holder may move on meanwhile.
    const ReportDetailLoadedState current = *s;
    rebuild(current);
    reactTo(current);
}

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

    m_title->setText(state.report->caseId == m_caseId ? state.report->name : QString());
    for (auto *menu : {m_topExport, m_sideExport, m_sectionExport}) {
        if (menu)
            menu->setReport(*state.report);
    }
    m_workingHeaders = state.displayedHeaders;

    QList<bool> editable;
    editable.reserve(m_workingHeaders.size());
    for (qsizetype i = 0; i < m_workingHeaders.size(); ++i)
        editable.append(!state.isReordering && i < state.markdownSections.size() &&
                        state.markdownSections.at(i).status != u"pending"_s);
    m_sectionPanel->setVisible(!narrow);
    m_list->sectionModel()->setRows(m_workingHeaders, editable, state.selectedSectionIndex);
    m_list->viewport()->update();
    m_list->setMode(state.isReordering, state.savingSectionOrder, access);
    m_panelHead->setCurrentIndex(state.isReordering ? (state.savingSectionOrder ? 2 : 1) : 0);
    m_reorder->setEnabled(!state.isEditing);
    m_inputArea->setVisible(!state.isReordering);

    const MarkdownSection *section = state.selectedSection();
    if (m_sectionExport && section)
        m_sectionExport->setSectionHeader(section->header);
    if (section) {
        m_content->setSection(*section, *state.selectedSectionIndex);
        m_content->setBusyHeader(state.deletingHeader ? state.deletingHeader : state.updatingHeader);
    } else {
        m_content->clear();
    }
    m_actionBar->setVisible(section && !state.isEditing);
    const int selected = state.selectedSectionIndex.value_or(-1);
    const bool hasPrevious = section && selected > 0;
    const bool hasNext = section && selected + 1 < state.markdownSections.size();
    m_previous->setVisible(hasPrevious);
    m_next->setVisible(hasNext);
    if (hasPrevious)
        m_previous->setText(state.markdownSections.at(selected - 1).header);
    if (hasNext)
        m_next->setText(state.markdownSections.at(selected + 1).header);

    const bool veil = state.markdownSectionBusy || state.addingMarkdownSection;
    m_veil->setVisible(veil);
    m_veilLine->setVisible(state.addingMarkdownSection);
    static_cast<ContentArea *>(m_contentArea)->place();
    updateSourcePanel(state);
    updateChatPanel(state);
}

void ReportDetailView::updateSourcePanel(const ReportDetailLoadedState &state)
{
    const bool wide = windowWidth() > kWideAbove;
    const bool open = state.sourceFile || state.loadingSourceFile;
    const bool panel = wide && open && !m_sourceInSheet;
    if (panel) {
        if (m_sourceViewer->file() != state.sourceFile)
            m_sourceViewer->setFile(state.sourceFile);
        m_sourceViewer->setInitialPage(state.sourceFilePage);
        m_sourceViewer->setLoading(state.loadingSourceFile);
    }
    m_sourcePanel->setVisible(panel);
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
    for (SourceFileViewer *viewer : {m_sheetViewer.data(), m_chatSheetViewer.data()}) {
        if (!viewer)
            continue;
        if (viewer == m_chatSheetViewer)
            viewer->setVisible(open);
        if (viewer->file() != sheetFile)
            viewer->setFile(sheetFile);
        viewer->setInitialPage(state.sourceFilePage);
        viewer->setLoading(sheetLoading);
    }
}

SourceFileViewer *ReportDetailView::chatSheetSourceViewer() const { return m_chatSheetViewer; }

void ReportDetailView::updateChatPanel(const ReportDetailLoadedState &state)
{
    const bool wide = windowWidth() > kWideAbove;
    const bool docked = wide && state.showTallix && !m_chatInSheet;
    if (docked && !m_dockedChat) {
        m_dockedChat =
            new ReportChatroom(m_services.bloc, chatCallbacks(QString()), takeCarriedInput(), m_chatSide);
        m_chatSide->layout()->addWidget(m_dockedChat);
    } else if (!docked && m_dockedChat) {
        carryInput(m_dockedChat);
        // It may be the sender of the click that moves it.
        m_dockedChat->hide();
        m_dockedChat->deleteLater();
        m_dockedChat = nullptr;
    }
    const bool canWrite = reportAccess() == AccessType::write;
    for (ReportChatroom *chat : {m_dockedChat.data(), m_sheetChat.data()}) {
        if (chat)
            chat->setCanWriteReports(canWrite);
    }
    m_chatSide->setVisible(docked);
    m_chatTopButton->setVisible(!wide);
    m_chatTopButton->setEnabled(!state.isEditing);
    m_chatToggle->setEnabled(!state.isEditing);
}

void ReportDetailView::carryInput(ReportChatroom *chat)
{
    if (!chat)
        return;
    m_carriedInput = chat->currentInput();
    chat->saveInput();
}

std::optional<ReportChatroom::Input> ReportDetailView::takeCarriedInput()
{
    auto input = std::move(m_carriedInput);
    m_carriedInput.reset();
    return input;
}

ReportChatroom::Callbacks ReportDetailView::chatCallbacks(const QString &page)
{
    // In a sheet the usage events keep the path the sheet was opened on.
    const auto record = [this, page](const QString &name) {
        if (!m_services.userEvents)
            return;
        const QString path = page.isNull() && m_services.currentPath ? m_services.currentPath() : page;
        m_services.userEvents->add(TrackGeneralEvent{path, name, std::nullopt});
    };
    ReportChatroom::Callbacks callbacks;
    callbacks.onClickSourceFile = [this](const QString &fileId, const QString &pageText) {
        followCitation(fileId, pageText);
    };
    callbacks.onNewChat = [record] { record(u"vs_user_report-tallix-new-conversation-button_clicked"_s); };
    callbacks.onCopied = [record] { record(u"vs_user_report-tallix-message_copied"_s); };
    callbacks.onMessageToNewSection = [record] {
        record(u"vs_user_report-tallix-message-to-new-section-button_clicked"_s);
    };
    callbacks.onMessageSent = [record] { record(u"vs_user_report-tallix-message_sent"_s); };
    callbacks.onMessageStopped = [record] { record(u"vs_user_report-tallix-message_stopped"_s); };
    callbacks.onMentionsChanged = [record] { record(u"vs_user_report-tallix-mentions_changed"_s); };
    if (page.isNull()) {
        callbacks.onPopOut = [this] { popOutChat(); };
        callbacks.onExit = [this, record] {
            record(u"vs_user_report-tallix-close-button_clicked"_s);
            m_services.bloc->add(ExitTallixEvent{});
        };
    }
    return callbacks;
}

void ReportDetailView::toggleChat(bool fromTopBar)
{
    const auto *s = loaded();
    if (!s || s->isEditing)
        return;
    track(u"vs_user_report-detail-report-tallix-button_clicked"_s);
    // Beside the report there is room for the chat only on a wide window; otherwise an open chat is seen
    // only in its sheet. A press must never leave the chat open but unseen, nor take two presses to show.
    const bool wide = windowWidth() > kWideAbove;
    if (s->showTallix) {
        if (!wide && !m_chatRoute) {
            openChatSheet();
            return;
        }
        m_services.bloc->add(ExitTallixEvent{});
        return;
    }
    m_services.bloc->add(StartTallixEvent{});
    if (fromTopBar || !wide)
        openChatSheet();
}

void ReportDetailView::popOutChat()
{
    track(u"vs_user_report-tallix-pop-out-button_clicked"_s);
    openChatSheet();
}

void ReportDetailView::openChatSheet()
{
    auto *host = OverlayHost::of(this);
    if (!host || m_chatRoute)
        return;
    const bool wideAtOpening = windowWidth() > kWideAbove;
    const QString openedOn = m_services.currentPath ? m_services.currentPath() : u""_s;
    m_chatInSheet = true;
    if (const auto *s = loaded())
        updateChatPanel(*s);

    auto *sheet = new QWidget;
    sheet->setObjectName(u"reportChatSheet"_s);
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(u"#reportChatSheet { background: white; border-top-left-radius: 12px; "
                         u"border-top-right-radius: 12px; }"_s);
    sheet->setMinimumHeight(window() ? window()->height() - 60 : 400);
    auto *sheetRow = new QHBoxLayout(sheet);
    sheetRow->setContentsMargins(0, 0, 0, 0);
    sheetRow->setSpacing(0);
    if (wideAtOpening) {
        auto *viewer = new SourceFileViewer(sheet);
        viewer->setObjectName(u"chatSheetSourceViewer"_s);
        viewer->setPageHeight(std::max(200, (window() ? window()->height() : 600) - 140));
        viewer->setOnClose([this] { m_services.bloc->add(CloseSourceFileEvent{}); });
        viewer->hide();
        m_chatSheetViewer = viewer;
        sheetRow->addWidget(viewer, 1);
        auto *rule = new QFrame(sheet);
        rule->setFrameShape(QFrame::VLine);
        sheetRow->addWidget(rule);
    }
    auto callbacks = chatCallbacks(openedOn);
    const auto record = [this, openedOn](const QString &name) {
        if (m_services.userEvents)
            m_services.userEvents->add(TrackGeneralEvent{openedOn, name, std::nullopt});
    };
    QPointer<OverlayRoute> *routeSlot = &m_chatRoute;
    callbacks.onExit = [this, record, routeSlot] {
        record(u"vs_user_report-tallix-close-button_clicked"_s);
        if (*routeSlot)
            (*routeSlot)->pop(true);
        Q_UNUSED(this);
    };
    if (wideAtOpening)
        callbacks.onDockBack = [record, routeSlot] {
            record(u"vs_user_report-tallix-dock-back-button_clicked"_s);
            if (*routeSlot)
                (*routeSlot)->pop(false);
        };
    auto *chat = new ReportChatroom(m_services.bloc, std::move(callbacks), takeCarriedInput(), sheet);
    m_sheetChat = chat;
    sheetRow->addWidget(chat, 2);
    m_chatRoute = host->showBottomSheet(sheet, OverlayOptions{.dismissible = true, .scrollControlled = true});
    connect(m_chatRoute, &OverlayRoute::finished, this, [this](const QVariant &result) {
        carryInput(m_sheetChat);
        // Dragged down or tapped away counts as closed.
        if (!result.isValid() || result.toBool())
            m_services.bloc->add(ExitTallixEvent{});
        m_chatInSheet = false;
        m_sheetChat = nullptr;
        m_chatSheetViewer = nullptr;
        if (const auto *s = loaded())
            updateChatPanel(*s);
    });
    if (const auto *s = loaded())
        updateSourcePanel(*s);
}

void ReportDetailView::updatePolling(const ReportDetailLoadedState &state)
{
    if (state.isAwaitingAnswer) {
        if (m_pollTimer)
            return;
        m_pollTimer = new QTimer(this);
        m_pollTimer->setObjectName(u"chatPollTimer"_s);
        m_pollTimer->setInterval(kPollIntervalMs);
        connect(m_pollTimer, &QTimer::timeout, this, [this] {
            if (isVisible())
                m_services.bloc->add(PollMessagesEvent{});
        });
        m_pollTimer->start();
        return;
    }
    delete m_pollTimer;
    m_pollTimer = nullptr;
}

void ReportDetailView::reactTo(const ReportDetailLoadedState &state)
{
    updatePolling(state);
    auto *host = OverlayHost::of(this);
    const auto snack = [host](const QString &text) {
        if (host)
            host->showSnackBar(text);
    };
    if (state.finishedMarkdownUpdate) {
        snack(u"Your report has been updated."_s);
        track(u"vs_user_report-detail-section-content_updated"_s);
    }
    if (state.finishedSectionReorder) {
        snack(u"The order has been saved."_s);
        track(u"vs_user_report-detail-section-order_updated"_s);
    }
    if (state.deletedMarkdownSection) {
        snack(u"This section has been deleted."_s);
        track(u"vs_user_report-detail-section_deleted"_s);
    }
    if (state.addedMarkdownSection) {
        snack(u"The section has been added."_s);
        track(u"vs_user_report-detail-section_added"_s);
        // After the next frame, so that the list shows the new entry first.
        const int last = int(state.markdownSections.size()) - 1;
        QTimer::singleShot(0, this, [this, last] {
            if (last >= 0)
                m_services.bloc->add(SelectSectionEvent{last});
        });
    }
    const bool changed = state.finishedMarkdownUpdate || state.finishedSectionReorder ||
                         state.deletedMarkdownSection || state.addedMarkdownSection;
    if (changed && state.report && m_services.reportChanged)
        m_services.reportChanged(state.report->id);
    if (state.conversationUpdated)
        track(u"vs_user_report-tallix-message_received"_s);
}

QCoro::Task<> ReportDetailView::showError(std::exception_ptr error)
{
    QPointer<ReportDetailView> self(this);
    // A failed save of the edit sheet keeps the sheet and its text: the user stays to try again.
    const bool stay = m_editSheet && m_editSheet->isSaving();
    const QString text = m_services.errors ? m_services.errors->getErrorMsg(error) : u"Unknown Error"_s;
    auto *host = OverlayHost::of(this);
    if (!host)
        co_return;
    m_errorRoute = showErrorDialog(host, text);
    if (!m_errorRoute)
        co_return;
    co_await m_errorRoute->result();
    if (!self || stay)
        co_return;
    if (self->m_services.back)
        self->m_services.back();
}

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
    const QString header = index < m_workingHeaders.size() ? m_workingHeaders.at(index) : QString();
    track(u"vs_user_report-detail-section_clicked"_s, JsonMap{{u"section"_s, header}});
    m_services.bloc->add(SelectSectionEvent{index});
}

void ReportDetailView::copySelectedSection()
{
    const auto *s = loaded();
    const MarkdownSection *section = s ? s->selectedSection() : nullptr;
    if (!section)
        return;
    track(u"vs_user_report-detail-copy-section-button_clicked"_s);
    if (section->markdown.size() <= kCopyWarningAbove)
        putOnClipboard(section->markdown);
    else
        confirmCopy(section->markdown);
}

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
    QGuiApplication::clipboard()->setText(StringFunctions::simplifySourceLink(markdown));
    if (auto *host = OverlayHost::of(this))
        host->showSnackBar(u"The message is copied to clipboard"_s);
}

void ReportDetailView::submitNewSection(bool fromAddButton)
{
    if (reportAccess() != AccessType::write)
        return;
    const auto error = validateNewSectionHeader(m_newSection->text(), m_workingHeaders);
    m_newSectionError->setText(error.value_or(QString()));
    m_newSectionError->setVisible(error.has_value());
    if (error)
        return;
    if (fromAddButton)
        track(u"vs_user_report-detail-add-section-button_clicked"_s);
    m_services.bloc->add(AddMarkdownSectionEvent{m_newSection->text().trimmed(), std::nullopt});
    m_newSection->clear();
}

void ReportDetailView::editSection(int index)
{
    const auto *s = loaded();
    if (!s || index < 0 || index >= s->markdownSections.size() || m_editRoute ||
        reportAccess() != AccessType::write)
        return;
    track(u"vs_user_report-detail-edit-section-button_clicked"_s);
    // The path the sheet opened on names its save.
    const QString openedOn = m_services.currentPath ? m_services.currentPath() : QString();
    auto *sheet = new SectionEditSheet(s->markdownSections.at(index), m_services.bloc);
    sheet->setMinimumHeight(std::max(200, windowWidth() > 0 && window() ? window()->height() - 60 : 400));
    m_editSheet = sheet;
    if (auto *host = OverlayHost::of(this))
        m_editRoute =
            host->showBottomSheet(sheet, OverlayOptions{.dismissible = false, .scrollControlled = true});
    connect(sheet, &SectionEditSheet::closeRequested, this, [this, openedOn](bool saved) {
        if (saved && m_services.userEvents)
            m_services.userEvents->add(TrackGeneralEvent{
                openedOn, u"vs_user_report-detail-save-edited-section-button_clicked"_s, {}});
        if (m_editRoute)
            m_editRoute->pop(saved);
    });
    m_services.bloc->add(EditMarkdownSectionEvent{});
}

void ReportDetailView::deleteSection(int index)
{
    const auto *s = loaded();
    if (!s || index < 0 || index >= s->markdownSections.size() || reportAccess() != AccessType::write)
        return;
    track(u"vs_user_report-detail-delete-section-button_clicked"_s);
    confirmDelete(s->markdownSections.at(index).header);
}

QCoro::Task<> ReportDetailView::confirmDelete(QString header)
{
    QPointer<ReportDetailView> self(this);
    const bool yes = co_await confirm(this, u"Are you sure you want to delete this section?"_s);
    if (self && yes)
        self->m_services.bloc->add(DeleteMarkdownSectionEvent{header});
}

void ReportDetailView::dropSection(int from, int to)
{
    const auto *s = loaded();
    if (!s || !s->isReordering)
        return;
    if (!m_list->sectionModel()->moveRow(from, to))
        return;
    ReportDetailBloc::reorder(from, to, m_workingHeaders);
    m_services.bloc->add(ChangeOrderEvent{from, to});
}

void ReportDetailView::followCitation(const QString &fileId, const QString &page)
{
    bool ok = false;
    const int number = page.trimmed().toInt(&ok);
    // A page that is not a whole number opens nothing.
    if (!ok)
        return;
    m_services.bloc->add(SelectSourceFileEvent{fileId, number});
    if (windowWidth() <= kWideAbove) {
        m_sheetFetchPending = true;
        openSourceSheet();
    }
}

void ReportDetailView::openSourceSheet()
{
    auto *host = OverlayHost::of(this);
    if (!host || m_sourceRoute)
        return;
    const bool wideAtOpening = windowWidth() > kWideAbove;
    m_sourceInSheet = true;
    auto *viewer = new SourceFileViewer;
    viewer->setObjectName(u"sourceFileSheetViewer"_s);
    viewer->setMinimumHeight(window() ? window()->height() - 60 : 400);
    viewer->setPageHeight(int((windowWidth() - 20) * 1.29 + 30));
    m_sheetViewer = viewer;
    m_sourceRoute =
        host->showBottomSheet(viewer, OverlayOptions{.dismissible = true, .scrollControlled = true});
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
        m_sourceInSheet = false;
        if (const auto *s = loaded())
            updateSourcePanel(*s);
    });
    if (const auto *s = loaded())
        updateSourcePanel(*s);
}

} // namespace vesparo
