/*
 * Runs the report wizard as a view over shared state: the current step, the chosen template and
 * the loading flags come from the reports holder, while the window itself keeps the typed
 * instruction and the markers for requests in flight. Button callbacks add events to that holder.
 * Its state changes lead to render(), which derives the step flow from the selected template,
 * redraws the stepper and lets renderPage() update or replace the page. A separate directory
 * holder supplies the selected files. Construction needs a selected case and a reports holder;
 * without either, the window schedules its own closing.
 */
#include "presentation/home/content_area/reports/build_report/build_report_window.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/directory/directory_bloc.h"
#include "bloc/reports/reports_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/clock.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/content_area/reports/build_report/build_report_logic.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/preview_page.h"
#include "presentation/home/content_area/reports/build_report/select_files_page.h"
#include "presentation/home/content_area/reports/build_report/step_flow_manager.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Used twice: as the hard limit on the wizard's width and as the window width from which
// sizeHint() asks for a fixed size.
constexpr int kMaxWidth = 870;
// A page's height on a window of at least 870 x 690.
constexpr int kPageHeight = 550;

// One dot of the stepper: dark blue when reached, a hand over the ones that can be clicked.
class StepperIndicator final : public QWidget {
public:
    // An empty `onClick` makes the dot passive: it keeps the normal cursor and ignores the mouse
    // release.
    StepperIndicator(bool reached, std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_reached(reached)
        , m_onClick(std::move(onClick))
    {
        setFixedSize(10, 10);
        if (m_onClick)
            setCursor(Qt::PointingHandCursor);
    }
    bool reached() const { return m_reached; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kMyLightTheme.color(m_reached ? kMyLightTheme.primary : kMyLightTheme.disabledGrey));
        p.drawEllipse(rect());
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_onClick)
            m_onClick();
    }

private:
    bool m_reached;
    std::function<void()> m_onClick;
};

} // namespace

// Builds the header, checks the preconditions, then requests the templates and the directory and
// draws the first state. The early returns leave a window without a page, which closeLater() then
// asks to have closed.
BuildReportWindow::BuildReportWindow(Services services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_layout(new QVBoxLayout(this))
    , m_header(new QWidget(this))
    , m_backArrow(new QToolButton(m_header))
    , m_stepper(new QWidget(m_header))
    , m_stepperLayout(new QHBoxLayout(m_stepper))
{
    setObjectName(u"buildReportWindow"_s);
    setAutoFillBackground(true);
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    // The object name in the selector keeps the white rounded box from being applied to the child
    // widgets as well.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#buildReportWindow { background: white; border-radius: 12px; }"_s);
    setMaximumWidth(kMaxWidth);
    if (!m_services.clock)
        m_services.clock = Clock::system();

    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    m_backArrow->setFixedSize(40, 40);
    m_backArrow->setIcon(icon(u"arrow_back", kMyLightTheme.color(kMyLightTheme.text)));
    m_backArrow->setToolTip(u"Back"_s);
    m_backArrow->setAutoRaise(true);
    // An empty place of the same size keeps the stepper centred.
    auto policy = m_backArrow->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_backArrow->setSizePolicy(policy);
    auto *close = new QToolButton(m_header);
    close->setFixedSize(40, 40);
    close->setIcon(icon(u"close", kMyLightTheme.color(kMyLightTheme.text)));
    close->setToolTip(u"Close"_s);
    close->setAutoRaise(true);
    m_stepperLayout->setSpacing(8);
    header->addWidget(m_backArrow);
    header->addStretch();
    header->addWidget(m_stepper);
    header->addStretch();
    header->addWidget(close);
    m_layout->setContentsMargins(16, 12, 16, 16);
    // Set, not left to the style: the page height below counts it.
    m_layout->setSpacing(6);
    m_layout->addWidget(m_header);
    connect(close, &QToolButton::clicked, this, [this] { closeLater(); });
    connect(m_backArrow, &QToolButton::clicked, this, [this] { navigateToStep(m_index - 1); });

    // The selected case is required; a loaded list without one counts as not loaded.
    const auto *cases = m_services.caseList
                            ? std::get_if<case_list::CaseListLoadedState>(&m_services.caseList->state())
                            : nullptr;
    if (!cases || !cases->selectedCase) {
        qWarning().noquote() << u"Build report window opened without a selected case"_s;
        closeLater();
        return;
    }
    m_caseId = cases->selectedCase->id;
    m_caseName = cases->selectedCase->name;
    // Checked before the first use, because navigateToStep() and render() dereference the holder
    // without testing it.
    if (!m_services.reports) {
        qDebug().noquote() << u"Error accessing ReportsBloc: no reports holder"_s;
        closeLater();
        return;
    }
    // Usage events are optional: track() skips them when the holder is absent, so the wizard
    // carries on.
    if (!m_services.userEvents)
        qDebug().noquote() << u"Error accessing UserEventBloc: no usage events holder"_s;
    m_services.reports->add(reports::GetReportTemplatesEvent{});
    track(user_event_names::kBuildReportWindowHomeViewed.toString());

    // The directory is optional too. Without it the file step and the review show an empty widget,
    // and submitReport() returns early.
    if (m_services.makeDirectory)
        m_directory = m_services.makeDirectory();
    if (m_directory) {
        m_directory->add(directory::LoadDirectoryEvent{m_caseId, std::nullopt, true, false});
        // The review follows the selection; the file page follows it by itself.
        connect(m_directory.get(), &BlocBase::stateChanged, this, [this] { render(); });
    }

    connect(m_services.reports.get(), &BlocBase::stateChanged, this, [this] {
        const auto &state = m_services.reports->state();
        if (const auto *loaded = std::get_if<reports::ReportsLoadedState>(&state)) {
            // The custom template has been created, so a later error no longer sends the user back
            // to the instructions.
            if (loaded->createCustomTemplateSuccess)
                m_pendingTemplate = false;
            // The success flag closes the wizard only together with a request sent from this
            // window. Returning here skips the render, as the window is about to go.
            if (loaded->submitReportSuccess && m_submitted) {
                m_submitted.reset();
                closeLater();
                return;
            }
        } else if (const auto *error = std::get_if<reports::ReportsErrorState>(&state);
                   error && m_submitted && error->failedCreate == m_submitted) {
            // Only an error that carries the very request sent from here ends the wait; an error
            // from some other request leaves BUILD disabled. With the marker cleared, the next
            // loaded state builds the review with its button enabled.
            m_submitted.reset();
        } else if (std::holds_alternative<reports::ReportsErrorState>(state) && m_pendingTemplate) {
            m_pendingTemplate = false;
            // The loaded state follows the error: go back from the preview to the instructions.
            QTimer::singleShot(0, this, [this] {
                // m_index is read when the timer fires, not when the error arrives. The custom
                // instruction callback moves on before it sends its request, so one step back from
                // there is the instruction page.
                if (m_index > 0)
                    navigateToStep(m_index - 1);
            });
        }
        render();
    });
    // The connection above reports only later changes, so the state the holder already has is
    // drawn once here.
    render();
}

// The case id is still empty when the constructor stopped for lack of a case; the shared build
// states are then left alone. Otherwise they are cleared, since they live in the holder and would
// outlast the window. The directory holder was made for this window and is closed with it.
BuildReportWindow::~BuildReportWindow()
{
    if (m_services.reports && !m_caseId.isEmpty())
        m_services.reports->add(reports::ClearBuildReportStatesEvent{});
    if (m_directory)
        m_directory->close();
}

// Gives a fixed size on a large window and an unbounded wish on a smaller one.
QSize BuildReportWindow::sizeHint() const
{
    const QSize area = window()->size();
    // A page is 550 high on a window at least 870 wide and 690 high: the header, the margins and the gap
    // under the header come on top. Otherwise the wizard takes all the room the dialog has.
    if (area.width() >= kMaxWidth && area.height() >= 690) {
        const QMargins margins = m_layout->contentsMargins();
        // With a header 40 high this is 12 + 16 + 40 + 6 = 74, which gives a wizard of 870 x 624.
        // A change to the margins or the spacing carries through by itself.
        const int chrome =
            margins.top() + margins.bottom() + m_header->sizeHint().height() + m_layout->spacing();
        return {kMaxWidth, kPageHeight + chrome};
    }
    // The maximum width set in the constructor still holds here, so in practice it is the height
    // that is left open.
    return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
}

void BuildReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The size wish depends on the window, which is known only once the dialog holds the wizard.
    QTimer::singleShot(0, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->relayout();
    });
}

// Asks for closing once, however often it is called. The signal waits for the next turn of the
// event loop because the constructor can call this before its caller has connected to
// closeRequested. The flag is set at once, so render() does nothing in the meantime.
void BuildReportWindow::closeLater()
{
    if (m_closing)
        return;
    m_closing = true;
    QTimer::singleShot(0, this, [this] { Q_EMIT closeRequested(); });
}

void BuildReportWindow::track(const QString &name)
{
    if (m_services.userEvents)
        m_services.userEvents->add(TrackGeneralEvent{m_services.currentUrl, name, std::nullopt});
}

// Requests a step without changing m_index itself: the index goes to the reports holder and comes
// back through render(). The range is checked against the flow of the template selected at this
// moment, so -1 from the first step, or an index past the last one, is ignored.
void BuildReportWindow::navigateToStep(int index)
{
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_services.reports->state());
    const auto steps = StepFlowManager::getStepFlow(loaded ? loaded->selectedReportTemplate : std::nullopt);
    if (index < 0 || index >= steps.size())
        return;
    // The empty first field means that no template is passed along with the step; the template
    // choice sends the reverse, a template without an index.
    m_services.reports->add(reports::UpdateLocalStatesEvent{std::nullopt, index});
    track(user_event_names::buildReportWindowStepViewed(steps[index].key));
}

// Brings the header, the dots and the page in line with the reports state. It runs on changes of
// either holder and after a submission, so it has to be repeatable without losing what the user
// typed.
void BuildReportWindow::render()
{
    if (m_closing)
        return;
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_services.reports->state());
    if (!loaded) {
        // Without a loaded state there is no step to show. The current page stays in place until a
        // loaded state follows.
        m_header->setVisible(false);
        return;
    }
    m_header->setVisible(true);
    const auto steps = StepFlowManager::getStepFlow(loaded->selectedReportTemplate);
    // The flow depends on the template, so a stored index may not fit a newly selected one. The
    // lookups by index below and in renderPage() rely on the clamped value.
    const int index = StepFlowManager::clampIndex(loaded->currentStepIndex, steps);
    const bool stepChanged = index != m_index;
    m_index = index;
    m_backArrow->setVisible(index > 0 && steps[index].showBackButton);

    qDeleteAll(m_dots);
    m_dots.clear();
    for (int n = 0; n < StepFlowManager::getTotalStepperSteps(steps); ++n) {
        std::function<void()> onClick;
        // Only earlier steps can be clicked. At index 2, dots 0 and 1 are dark and clickable, dot
        // 2 is dark but passive, and dots from 3 on are grey.
        if (n < index)
            onClick = [this, n] { navigateToStep(n); };
        auto *dot = new StepperIndicator(n <= index, onClick, m_stepper);
        m_stepperLayout->addWidget(dot);
        // Shown now, not from the next turn of the event loop: a repaint in between would miss it.
        dot->show();
        m_dots.push_back(dot);
    }
    // Forces a new page even when the next step has the same type, because the page callbacks hold
    // the index of the step they were built for.
    if (stepChanged)
        m_pageKind = -1;
    renderPage(steps);
}

// Updates the page in place where it can and otherwise builds a new one. The state must be the
// loaded one, as std::get throws on another; render() checks this before calling.
void BuildReportWindow::renderPage(const QList<StepConfig> &steps)
{
    const auto &loaded = std::get<reports::ReportsLoadedState>(m_services.reports->state());
    const auto type = steps[m_index].type;
    // Captured by value in the callbacks, so that a page moves relative to its own step even if
    // m_index has changed since.
    const int i = m_index;
    // Pages that keep typed text or follow their holders themselves are built once per visit; the others
    // follow every state.
    const bool selfUpdating =
        type == StepType::customInstruction || type == StepType::preview || type == StepType::selectFiles;
    if (selfUpdating && m_pageKind == int(type) && m_page)
        return;
    if (m_page) {
        // Home and templates take the new state into the existing widget. The casts rely on
        // m_pageKind telling which class m_page was built as, so the two must be changed together.
        if (type == StepType::home && m_pageKind == int(type)) {
            static_cast<BuildReportHomePage *>(m_page.data())
                ->setState(loaded.reportTemplatesMap.firstTemplate().has_value(),
                           loaded.buildReportWindowLoading, loaded.reportTemplatesFailed);
            return;
        }
        if (type == StepType::templates && m_pageKind == int(type)) {
            static_cast<CustomizeReportPage *>(m_page.data())
                ->setState(loaded.reportTemplatesMap, loaded.selectedReportTemplate,
                           loaded.buildReportWindowLoading);
            return;
        }
        // Deletion is deferred because a callback of this very page can still be running: BUILD
        // calls submitReport(), which calls render() and arrives here while the button's click is
        // being handled.
        m_page->deleteLater();
        m_layout->removeWidget(m_page);
        m_page = nullptr;
    }
    m_pageKind = int(type);
    QWidget *page = nullptr;
    switch (type) {
    case StepType::home: {
        auto *home = new BuildReportHomePage(
            [this, i] { navigateToStep(i + 1); },
            [this] { track(user_event_names::kBuildReportWindowHomeVideoClicked.toString()); }, this,
            [holder = m_services.reports] { holder->add(reports::GetReportTemplatesEvent{}); });
        home->setState(loaded.reportTemplatesMap.firstTemplate().has_value(), loaded.buildReportWindowLoading,
                       loaded.reportTemplatesFailed);
        page = home;
        break;
    }
    case StepType::templates: {
        auto *templates = new CustomizeReportPage(
            [this](ReportTemplate chosen) {
                const auto *now = std::get_if<reports::ReportsLoadedState>(&m_services.reports->state());
                // Compared with the selection still in the holder, so this must come before the
                // event below replaces it.
                if (build_report::clearsInstruction(chosen, now ? now->selectedReportTemplate : std::nullopt))
                    m_instruction.clear();
                m_services.reports->add(reports::UpdateLocalStatesEvent{chosen, std::nullopt});
            },
            [this, i] { navigateToStep(i - 1); },
            [this, i](ReportTemplate selected) {
                // The selection is sent before the step change, since navigateToStep() takes the
                // flow from the selected template.
                m_services.reports->add(reports::UpdateLocalStatesAndLoadTemplateDataEvent{selected});
                navigateToStep(i + 1);
            },
            this);
        templates->setState(loaded.reportTemplatesMap, loaded.selectedReportTemplate,
                            loaded.buildReportWindowLoading);
        page = templates;
        break;
    }
    case StepType::customInstruction:
        page = new CustomInstructionPage(
            m_instruction,
            [this, i](QString text) {
                navigateToStep(i + 1);
                // Kept in the window because the page is destroyed on leaving the step. The text
                // fills the field again on the way back and is shown in the review.
                m_instruction = text;
                // Set before the event is added, so that a failure finds the marker and returns to
                // this step.
                m_pendingTemplate = true;
                m_services.reports->add(reports::CreateCustomTemplateEvent{text});
            },
            [this, i] { navigateToStep(i - 1); }, this);
        break;
    case StepType::preview:
        page = new build_report::PreviewPage(
            m_services.reports, [this, i] { navigateToStep(i + 1); }, [this, i] { navigateToStep(i - 1); },
            m_services.previewPollInterval, this);
        break;
    case StepType::selectFiles:
        if (!m_directory) {
            page = new QWidget(this);
            break;
        }
        page = new build_report::SelectFilesPage(
            m_directory, [this, i] { navigateToStep(i + 1); }, [this, i] { navigateToStep(i - 1); },
            m_services.handleError, this);
        break;
    // The review is built anew on each render that reaches it, which is how it picks up changes in
    // the file selection, the credits and the submission marker.
    case StepType::review: {
        if (!loaded.selectedReportTemplate) {
            auto *none = new QLabel(u"No Report Selected"_s, this);
            none->setAlignment(Qt::AlignCenter);
            page = none;
            break;
        }
        const auto *dir =
            m_directory ? std::get_if<directory::DirectoryLoadedState>(&m_directory->state()) : nullptr;
        if (!dir) {
            page = new QWidget(this);
            m_pageKind = -1;
            break;
        }
        auto *review = new ReviewPage(
            *loaded.selectedReportTemplate, dir->selectedFiles, m_instruction,
            build_report::creditsRequired(loaded), [this] { submitReport(); },
            [this, i] { navigateToStep(i - 1); }, this);
        // Sent once until the answer.
        if (m_submitted)
            review->buildButton()->setEnabled(false);
        page = review;
        break;
    }
    }
    m_page = page;
    // The page height rule: 550 on a window at least 870 wide and 690 high, otherwise what is left.
    m_layout->addWidget(page, 1);
    page->show();
}

// Reads the case, the template state and the file selection afresh at the click rather than from
// the review page, and leaves quietly if one of them is not available.
void BuildReportWindow::submitReport()
{
    const auto *cases = m_services.caseList
                            ? std::get_if<case_list::CaseListLoadedState>(&m_services.caseList->state())
                            : nullptr;
    if (!cases || !cases->selectedCase)
        return;
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_services.reports->state());
    const auto *dir =
        m_directory ? std::get_if<directory::DirectoryLoadedState>(&m_directory->state()) : nullptr;
    if (!loaded || !dir)
        return;
    QList<QString> fileIds;
    for (const auto &file : dir->selectedFiles)
        fileIds.push_back(file.id);
    auto outcome =
        build_report::buildRequest(*loaded, cases->selectedCase->name, fileIds, m_services.clock->now());
    // buildRequest() returns either a request or a text saying why there is none. A refusal is
    // shown and leaves m_submitted untouched, so the user can correct the input and try again.
    if (const auto *refusal = std::get_if<QString>(&outcome)) {
        if (auto *host = OverlayHost::of(this))
            host->showDialog(new NoticeDialog(u"Error"_s, *refusal));
        return;
    }
    // A request is already waiting for its answer; a second click must not send another.
    if (m_submitted)
        return;
    // Stored before it is sent, because the state handler recognises the answer by comparing with
    // this copy.
    m_submitted = reports::CreateReportEvent{std::get<CreateReportRequest>(outcome)};
    m_services.reports->add(*m_submitted);
    // Rebuilds the review at once with BUILD disabled, without waiting for the holder to report a
    // change.
    render();
}

} // namespace vesparo
