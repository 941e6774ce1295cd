/*
 * Runs the Reports tab of a case: it turns the states of the case list, reports and UI blocs into
 * a page, a veil or a dialog, and turns clicks from the list view into events for those blocs. A
 * delete or rebuild goes out as an event and its outcome comes back as a new reports state, which
 * onReportsChanged announces, asks about or hands to error handling. Nothing is changed locally in
 * between. Dialogs are shown through the overlay host, and the routes kept for the build and
 * rebuild windows prevent a second one from opening over the first.
 */
#include "presentation/home/content_area/reports/reports_management.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/reports/reports_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "data/services/dio_exception.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/reports/build_report/build_report_window.h"
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_dialog.h"
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_logic.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/report_download/download_menu_button.h"

#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// A translucent white veil over the list while a load runs.
class Veil final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // An alpha of 150 out of 255 covers about 59 percent, so the list stays readable underneath.
    // Lying over the list as its sibling, the veil also takes the mouse events, and the rows
    // cannot be clicked while it shows.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
    }
};

} // namespace

ReportsManagement::ReportsManagement(QString caseId, Services services, QWidget *parent)
    : QWidget(parent)
    , m_caseId(std::move(caseId))
    , m_services(std::move(services))
    , m_stack(new QStackedWidget(this))
    , m_nothing(new QWidget(this))
    , m_loading(new MyCircleLoading(this))
    , m_listPage(new QWidget(this))
    , m_list(new ReportListView(m_listPage))
    , m_exportMenu(new PopupMenuAnchor(this))
    , m_veil(new Veil(m_listPage))
{
    auto *pageLayout = new QVBoxLayout(m_listPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_list);
    // The veil is kept out of the layout so that it can lie over the list; refresh gives it its
    // size and raises it.
    m_veil->hide();

    // The first page added is the current one, so the tab starts out blank until refresh picks
    // another.
    m_stack->addWidget(m_nothing);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_listPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // Both build buttons arrive here, but only the one in the search bar is recorded. False means
    // that no request in the UI state led to this window.
    connect(m_list, &ReportListView::buildReportRequested, this, [this](bool fromSearchBar) {
        if (fromSearchBar)
            track(user_event_names::kReportListBuildReportButtonClicked.toString());
        openBuildReportWindow(false);
    });
    connect(m_list, &ReportListView::openReport, this, [this](const ReportEntity &report) {
        if (m_services.navigate)
            m_services.navigate(reportPath(report));
    });
    connect(m_list, &ReportListView::rebuildReport, this, &ReportsManagement::rebuildReport);
    connect(m_list, &ReportListView::deleteReport, this, &ReportsManagement::deleteReport);
    connect(m_list, &ReportListView::exportReport, this, &ReportsManagement::openExportMenu);

    if (m_services.caseList)
        connect(m_services.caseList.get(), &BlocBase::stateChanged, this,
                &ReportsManagement::onCaseListChanged);
    if (m_services.reports)
        connect(m_services.reports.get(), &BlocBase::stateChanged, this,
                &ReportsManagement::onReportsChanged);
    if (m_services.ui) {
        // The signal reports only later changes, so a request already present in the state is
        // looked up by hand below. If showEvent answers it before the timer fires, the check for
        // an open route in openBuildReportWindow stops the second call.
        connect(m_services.ui.get(), &BlocBase::stateChanged, this, &ReportsManagement::onUiChanged);
        // Asked for before the screen was built: open after this frame.
        const auto *ui = std::get_if<ui::UIUpdatedState>(&m_services.ui->state());
        if (ui && ui->showBuildReportWindow)
            QTimer::singleShot(0, this, [this] { openBuildReportWindow(true); });
    }
    refresh();
}

ReportsManagement::~ReportsManagement() = default;

// Nothing is loaded here. Until the reports state carries the new id, refresh finds another case's
// list and shows the blank page. The path used for usage events moves along: for id c7 it becomes
// /home/cases/c7/reports.
void ReportsManagement::setCaseId(const QString &caseId)
{
    if (caseId == m_caseId)
        return;
    m_caseId = caseId;
    m_services.currentPath = u"/home/cases/"_s + caseId + u"/reports"_s;
    refresh();
}

void ReportsManagement::openExportMenu(const ReportEntity &report, const QRect &slotRect)
{
    if (!m_services.downloads)
        return;
    // slotRect is in viewport coordinates, so the menu has to be anchored to the viewport and not
    // to the list or this page.
    m_exportMenu->open(m_list->listView()->viewport(), slotRect,
                       DownloadMenuButton::menuConfig(report, m_services.downloads, std::nullopt, [this] {
                           track(user_event_names::kReportListExportButtonClicked.toString());
                       }));
}

// Case c7 with report r3 gives /home/cases/c7/reports/r3.
QString ReportsManagement::reportPath(const ReportEntity &report)
{
    return u"/home/cases/"_s + report.caseId + u"/reports/"_s + report.id;
}

void ReportsManagement::onCaseListChanged() { refresh(); }

// A request raised while this tab was built but hidden (another page showing, the access check pending)
// is answered when the tab appears; a wizard already open is not opened twice.
void ReportsManagement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt marks a widget visible before it delivers the show event, so the isVisible test in
    // onUiChanged already passes here.
    onUiChanged();
}

// A hidden tab leaves the request standing in the UI state, where showEvent finds it later.
void ReportsManagement::onUiChanged()
{
    if (!m_services.ui)
        return;
    const auto *ui = std::get_if<ui::UIUpdatedState>(&m_services.ui->state());
    if (ui && ui->showBuildReportWindow && isVisible())
        openBuildReportWindow(true);
}

// Picks the page from the current states alone, so it can be called at any time and in any order
// with the signals. No loaded case list gives the blank page, a first load the spinner, and a
// loaded state of this case the list. An error state also ends on the blank page, as it is not a
// loaded one.
void ReportsManagement::refresh()
{
    const auto *cases = m_services.caseList
                            ? std::get_if<case_list::CaseListLoadedState>(&m_services.caseList->state())
                            : nullptr;
    if (!cases) {
        m_stack->setCurrentWidget(m_nothing);
        return;
    }
    m_list->setAccess(case_list::selectedCaseAccess(m_services.caseList->state(), FeatureType::report));
    m_list->setCaseListLoaded(true);
    m_list->setHasSelectedCase(cases->selectedCase.has_value());
    const auto &state = m_services.reports->state();
    if (std::holds_alternative<reports::ReportsLoadingState>(state)) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&state);
    // A loaded state of another case (a switch in progress) shows nothing, never the other's reports.
    if (!loaded || loaded->caseId != m_caseId) {
        m_stack->setCurrentWidget(m_nothing);
        return;
    }
    m_list->setReports(loaded->reports);
    m_stack->setCurrentWidget(m_listPage);
    // A loading flag inside a loaded state keeps the old rows in view under the veil, whereas
    // ReportsLoadingState replaces them with the spinner.
    const bool shaded = cases->loading || loaded->loading;
    m_veil->setGeometry(m_listPage->rect());
    m_veil->setVisible(shaded);
    if (shaded)
        m_veil->raise();
}

// Runs on every change and does not remember what it has announced, so each message relies on the
// state carrying its flag for one change only. The success flags exclude each other in the order
// delete, submit, rebuild; the question about a changed report is separate and can come with any
// of them.
void ReportsManagement::onReportsChanged()
{
    // A copy, because the pointers taken from it below are used after calls that may lead the bloc
    // to a new state.
    const auto state = m_services.reports->state();
    refresh();
    auto *host = OverlayHost::of(this);
    if (const auto *loaded = std::get_if<reports::ReportsLoadedState>(&state)) {
        if (loaded->reportChangedElsewhere)
            askAboutChangedReport(*loaded->reportChangedElsewhere);
        if (loaded->deleteReportSuccess) {
            track(user_event_names::kReportDeleted.toString());
            if (host)
                host->showSnackBar(u"Your Report has been deleted"_s);
        } else if (loaded->submitReportSuccess) {
            // True adds the type and name of the selected report template to the event; the other
            // events go without them.
            track(user_event_names::kReportCreated.toString(), true);
            if (host)
                host->showSnackBar(u"Your Report has been submitted"_s);
        } else if (loaded->submitRebuildReportSuccess) {
            track(user_event_names::kReportRebuilt.toString());
            if (host)
                host->showDialog(
                    new NoticeDialog(u"Rebuild Requested"_s,
                                     u"The new version of your report will be ready within 10 minutes. "
                                     u"It may take longer if the source files are large."_s));
        }
        return;
    }
    // A refused payment gets its own notice, with advice that depends on who owns the case; other
    // errors go to the error service if there is one.
    if (const auto *error = std::get_if<reports::ReportsErrorState>(&state)) {
        if (isPaymentRequired(error->error))
            showNotEnoughCredits();
        else if (m_services.errors)
            m_services.errors->handleError(error->error);
    }
}

// The argument is taken by value because the coroutine outlives its caller: onReportsChanged
// returns while the question is still open, and its copy of the state goes with it.
QCoro::Task<> ReportsManagement::askAboutChangedReport(reports::ReportChangedElsewhere changed)
{
    using Write = reports::ReportChangedElsewhere::Write;
    // The page can be destroyed while the user is thinking, so after a co_await the members are
    // reached through this pointer, and only once it is found not null.
    QPointer<ReportsManagement> self(this);
    if (!changed.stored) {
        // Only a rebuild gets here for a report that is gone (a delete of one is done): the list shows
        // it gone already.
        co_await showNotice(this, kReportGoneTitle, kReportGone);
        co_return;
    }
    const bool remove = changed.write == Write::remove;
    // Both kinds of write share this path and differ in the question and in the event sent
    // afterwards. Answering no sends nothing and leaves the stored report as it is.
    const bool yes =
        co_await confirm(this, remove ? kDeleteChangedElsewhereQuestion : kRebuildChangedElsewhereQuestion);
    if (!self || !yes)
        co_return;
    // What the user now saw and agreed to replace; should it change again, the user is asked again.
    if (remove)
        self->m_services.reports->add(reports::DeleteReportEvent{changed.reportId, changed.stored});
    else if (changed.request)
        self->m_services.reports->add(reports::CreateReportEvent{*changed.request, changed.stored});
}

void ReportsManagement::showNotEnoughCredits()
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // Who owns the case is read from the selected case, not from the visible (searched) list; a case
    // that cannot be found is not the user's own.
    bool owner = false;
    if (const auto *cases = std::get_if<case_list::CaseListLoadedState>(&m_services.caseList->state())) {
        // The id is compared because during a switch the selected case may not yet be the one this
        // page shows.
        if (cases->selectedCase && cases->selectedCase->id == m_caseId)
            owner = cases->selectedCase->permission.type == PermissionType::owner;
    }
    auto *dialog = new NoticeDialog(u"Not Enough Credits"_s,
                                    owner ? u"Please upgrade your subscription plan to get more."_s
                                          : u"Please contact the admin of the organization."_s);
    auto *route = host->showDialog(dialog);
    // Only an owner is led on to the plans when the notice closes. For others it just closes, and
    // an open wizard stays with its entries.
    if (owner) {
        QPointer<ReportsManagement> self(this);
        connect(route, &OverlayRoute::finished, this, [self] {
            if (!self)
                return;
            // The wizard whose build was refused goes too: the owner leaves for the plans.
            if (self->m_buildRoute && !self->m_buildRoute->isFinished())
                self->m_buildRoute->pop();
            if (self->m_services.navigate)
                self->m_services.navigate(u"/home/subscription"_s);
        });
    }
}

// unmarkOnClose is true when the UI state asked for the window and false when a button did.
// Without an overlay host, with a wizard already open or with nothing to make its content, the
// call does nothing.
void ReportsManagement::openBuildReportWindow(bool unmarkOnClose)
{
    auto *host = OverlayHost::of(this);
    if (!host || (m_buildRoute && !m_buildRoute->isFinished()) || !m_services.buildReportWindow)
        return;
    auto *content = m_services.buildReportWindow();
    if (!content)
        return;
    // Below 870 px the wizard fills the window.
    m_buildRoute = host->showDialog(content, {.fillBelowWidth = 870});
    if (auto *wizard = qobject_cast<BuildReportWindow *>(content)) {
        // Holds this very route rather than reading m_buildRoute on close, which may by then point
        // to a later window.
        QPointer<OverlayRoute> route = m_buildRoute;
        connect(wizard, &BuildReportWindow::closeRequested, this, [route] {
            if (route)
                route->pop();
        });
    }
    auto ui = m_services.ui;
    // Clearing the flag matters: were it left set, the next showEvent or UI change would open the
    // wizard again. The handler captures the bloc itself and not the page, and does nothing for a
    // window opened by a button, which the next block takes care of.
    connect(m_buildRoute, &OverlayRoute::finished, this, [ui, unmarkOnClose] {
        if (ui && unmarkOnClose)
            ui->add(ui::UnmarkShowBuildReportWindowEvent{});
    });
    if (ui && !unmarkOnClose) {
        // Opened by a button: the flag is still cleared on close, as a window is no longer asked for.
        connect(m_buildRoute, &OverlayRoute::finished, this, [ui] {
            // Read when the window closes, not when it opens, so a request raised in the meantime
            // is cleared too and an unset flag causes no needless event.
            const auto *state = std::get_if<ui::UIUpdatedState>(&ui->state());
            if (state && state->showBuildReportWindow)
                ui->add(ui::UnmarkShowBuildReportWindowEvent{});
        });
    }
}

OverlayRoute *ReportsManagement::rebuildRoute() const { return m_rebuildRoute; }

void ReportsManagement::rebuildReport(const ReportEntity &report)
{
    // Recorded before the checks below, so a click counts even when no window opens.
    track(user_event_names::kReportListRebuildReportButtonClicked.toString());
    auto *host = OverlayHost::of(this);
    // One rebuild window at a time.
    if (!host || (m_rebuildRoute && !m_rebuildRoute->isFinished()))
        return;
    // A report that may not be rebuilt gets a notice in place of the form. The notice takes
    // m_rebuildRoute as well, so it also blocks a second window while it is open.
    if (rebuild_report::opensLimitWindow(report)) {
        auto *notice = new RebuildReportLimitWindow(report.version, m_services.supportEmail);
        m_rebuildRoute = host->showDialog(notice);
        QPointer<OverlayRoute> route = m_rebuildRoute;
        connect(notice, &RebuildReportLimitWindow::closeRequested, notice, [route] {
            if (route)
                route->pop();
        });
        return;
    }
    // The submit callback has to exist before the dialog, and the route exists only once the
    // dialog is shown. The shared holder lets the callback be built first and find the route
    // later; the QPointer in it becomes null if the route is destroyed.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    // Held weakly so that an open form does not keep the bloc alive. If the bloc is gone by the
    // time of submitting, no event is sent and the form just closes.
    std::weak_ptr<ReportsBloc> weakReports = m_services.reports;
    // The report is captured by value, since the reference received here belongs to the list
    // view's click handler and ends with it.
    RebuildSubmit submit = [weakReports, report, route](QString instruction, QList<QString> fileIds) {
        if (auto bloc = weakReports.lock())
            bloc->add(reports::CreateReportEvent{rebuild_report::rebuildRequest(report, instruction, fileIds),
                                                 report});
        if (*route)
            (*route)->pop();
    };
    auto *dialog =
        new RebuildReportDialog(report, std::move(submit), {m_services.caseList, m_services.makeDirectory});
    *route = host->showDialog(dialog);
    m_rebuildRoute = *route;
    // The dialog is the context object, so the connection ends with the dialog and not with this
    // page.
    connect(dialog, &RebuildReportDialog::closeRequested, dialog, [route] {
        if (*route)
            (*route)->pop();
    });
}

// Only asks; the row stays until a new reports state arrives. The route holder and the weak bloc
// pointer serve the same ends as in rebuildReport.
void ReportsManagement::deleteReport(const ReportEntity &report)
{
    track(user_event_names::kReportListDeleteReportButtonClicked.toString());
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    std::weak_ptr<ReportsBloc> weakReports = m_services.reports;
    // Shared by both callbacks: one only closes the dialog, the other sends the delete first and
    // then closes.
    auto close = [route] {
        if (*route)
            (*route)->pop();
    };
    // The report as the row showed it: the delete is judged against it.
    auto *dialog = new WarningDialog(u"Are you sure you want to delete this report?"_s, close,
                                     [weakReports, report, close] {
                                         if (auto bloc = weakReports.lock())
                                             bloc->add(reports::DeleteReportEvent{report.id, report});
                                         close();
                                     });
    *route = host->showDialog(dialog);
}

// Does nothing without a user event bloc, so callers need not check for one.
void ReportsManagement::track(const QString &eventName, bool withReportData)
{
    if (!m_services.userEvents)
        return;
    std::optional<JsonMap> details;
    if (withReportData) {
        const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_services.reports->state());
        const auto selected = loaded ? loaded->selectedReportTemplate : std::nullopt;
        // A missing template and an empty field both become Unknown. A template of type Summary
        // with an empty name gives report_type Summary and report_name Unknown.
        const auto orUnknown = [](const QString &value) { return value.isEmpty() ? u"Unknown"_s : value; };
        details = JsonMap{{u"report_type"_s, selected ? orUnknown(selected->reportType) : u"Unknown"_s},
                          {u"report_name"_s, selected ? orUnknown(selected->name) : u"Unknown"_s}};
    }
    m_services.userEvents->add(TrackGeneralEvent{m_services.currentPath, eventName, details});
}

} // namespace vesparo
