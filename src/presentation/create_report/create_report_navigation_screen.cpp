/*
 * Runs the first-report flow as one screen. The screen puts the bloc into a context with the
 * router, usage events, error service and file picker, and the view takes a copy and hands it on
 * to the pages. Events go into the bloc, and its `stateChanged` brings the view back to `onState`,
 * which picks a page, the loading circle or a dialog. The message dialogs need an OverlayHost
 * found from the calling widget; without one nothing opens.
 */
#include "presentation/create_report/create_report_navigation_screen.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/create_report/create_report_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/clock.h"
#include "data/services/dio_exception.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/create_report/first_report_files.h"
#include "presentation/create_report/pages/case_info_page.h"
#include "presentation/create_report/pages/report_selection_page.h"
#include "presentation/create_report/pages/upload_files_page.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "utils/my_light_theme.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace first_report;

void CreateReportContext::track(const QString &eventName) const
{
    if (!events)
        return;
    // `current()` is asked only when the router has a location; otherwise the event goes out with
    // an empty path.
    const QString path = router.hasLocation() ? router.current().location.path : QString();
    events->add(TrackGeneralEvent{path, eventName, std::nullopt});
}

FirstReportFilePicker systemFirstReportFilePicker()
{
    return [](QWidget *context, std::function<void(const QStringList &)> done) {
        // The dialog belongs to the window, not to `context`, so `done` can still be called after
        // `context` is gone. What a caller captures in it must allow for that.
        auto *dialog = new QFileDialog(context ? context->window() : nullptr);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilter(FirstReportFiles::dialogFilter());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // A cancelled dialog does not emit `filesSelected`. The slot holds its own copy of `done`,
        // which lives until the dialog deletes itself on closing.
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                         [done](const QStringList &paths) { done(paths); });
        // Window-modal and non-blocking: the event loop goes on while the user picks.
        dialog->open();
    };
}

SkipCaseSetupDialog::SkipCaseSetupDialog(QWidget *parent)
    : AlertDialogFrame(parent)
{
    setObjectName(u"SkipCaseSetupDialog"_s);
    const auto &t = kMyLightTheme;
    setTitle(wrappingLabel(u"Skip Case Setup?"_s, 600, t.dialogTitle(), t.color(t.strongText), this));
    setContent(
        wrappingLabel(u"By skipping the case setup, you will miss the opportunity to create your first "
                      u"case and generate a comprehensive report. Are you sure you want to continue?"_s,
                      600, t.bodyMedium(), t.color(t.strongText), this));
    m_cancel = addButton(u"Cancel"_s);
    m_skip = addButton(u"Skip Anyway"_s, ButtonStyle::Raised);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
    // The signal goes out first and the route is looked up only afterwards: a listener may have
    // navigated already, and then there may be nothing left to pop.
    connect(m_skip, &QPushButton::clicked, this, [this] {
        Q_EMIT skipConfirmed();
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
}

SkipCaseSetupDialog::~SkipCaseSetupDialog() = default;

void showSkipCaseSetupDialog(QWidget *context, AppRouter &router)
{
    auto *host = OverlayHost::of(context);
    if (!host)
        return;
    auto *dialog = new SkipCaseSetupDialog;
    QObject::connect(dialog, &SkipCaseSetupDialog::skipConfirmed, dialog,
                     [r = &router] { r->goNamed(u"home"_s); });
    host->showDialog(dialog);
}

namespace {

// Settings in another state give "unknown", which goes into the conditions check like a real
// practice. It is read once, so later settings changes do not reach the view.
QString practiceOf(const AppScope &scope)
{
    if (const auto *settings = std::get_if<UserSettingsUpdatedState>(&scope.userSettingsBloc()->state()))
        return settings->profile.practicing;
    return u"unknown"_s;
}

} // namespace

CreateReportNavigationScreen::CreateReportNavigationScreen(AppScope &scope, AppRouter &router,
                                                           std::shared_ptr<SignupRepository> repository,
                                                           std::shared_ptr<ErrorHandlingService> errors,
                                                           std::shared_ptr<Clock> clock,
                                                           FirstReportFilePicker pickFiles, QWidget *parent)
    : QWidget(parent)
    , m_context{router, nullptr, scope.userEventBloc(), std::move(errors),
                pickFiles ? std::move(pickFiles) : systemFirstReportFilePicker()}
    , m_caseList(scope.caseListBloc())
{
    setObjectName(u"CreateReportNavigationScreen"_s);
    if (!clock)
        clock = scope.clock();
    // Fills the null bloc left by the initialiser list. This has to come before the view is made,
    // because the view copies the context and connects to the bloc in its constructor.
    m_context.bloc = CreateReportBloc::create<CreateReportBloc>(
        std::move(repository), scope.userSettingsRepository(), scope.authRepository(), std::move(clock));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CreateReportNavigationView(m_context, practiceOf(scope), this);
    layout->addWidget(m_view);
    // Added last, when the view is already listening.
    m_context.bloc->add(StartCreateReportFlowEvent{});
}

CreateReportNavigationScreen::~CreateReportNavigationScreen()
{
    // The flow's case belongs to the user's list from now on, whichever way the flow was left.
    const auto &page = m_context.bloc->pageState();
    if (page && page->createdCase && m_caseList)
        m_caseList->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    // The view is a child and is deleted after this body; its copy of the context keeps the bloc
    // object alive until then.
    m_context.bloc->close();
}

QWidget *CreateReportNavigationScreen::page() const { return m_view->page(); }

CreateReportNavigationView::CreateReportNavigationView(CreateReportContext context, QString practice,
                                                       QWidget *parent)
    : WizardPageStack(parent)
    , m_context(std::move(context))
    , m_practice(std::move(practice))
{
    setObjectName(u"CreateReportNavigationView"_s);
    // Uses the member, since the parameter has been moved from. The direct call to `onState` then
    // handles the state the bloc is already in, for which no signal will come.
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &CreateReportNavigationView::onState);
    onState();
}

CreateReportNavigationView::~CreateReportNavigationView() = default;

bool CreateReportNavigationView::isPaymentRequired(const std::exception_ptr &error)
{
    // The qualifier is needed: without it the name finds this member itself and the call recurses
    // without end.
    return vesparo::isPaymentRequired(error);
}

void CreateReportNavigationView::onState()
{
    const CreateReportState &state = m_context.bloc->state();
    if (std::holds_alternative<CreateReportInitialState>(state) && !m_checkSent) {
        // The flow opens from the user's practice, or refuses when the settings are not there.
        m_checkSent = true;
        m_context.bloc->add(CheckCreateReportConditionsEvent{m_practice});
    }
    // A refusal is not a page state, so after its dialog the code runs on to the loading circle;
    // an error returns early and leaves the view as it was.
    if (const auto *refused = std::get_if<CreateReportConditionsNotMetState>(&state)) {
        showConditionNotMetDialog(refused->message);
    } else if (const auto *failure = std::get_if<CreateReportErrorState>(&state)) {
        // A page state follows at once: the page stays in view.
        showErrorDialog(failure->error);
        return;
    }
    const auto *page = std::get_if<CreateReportPageState>(&state);
    if (!page) {
        showLoading();
        return;
    }
    const CreateReportPage current = page->currentPage;
    // The lambda takes the page by value, as the reference into the bloc's state may not hold when
    // the builder runs.
    showPage(int(current), [this, current] { return buildPage(current); });
}

QWidget *CreateReportNavigationView::buildPage(CreateReportPage page)
{
    switch (page) {
    case CreateReportPage::caseInfo:
        return new CaseInfoPage(m_context);
    case CreateReportPage::reportSelection:
        return new ReportSelectionPage(m_context);
    case CreateReportPage::uploadFiles:
        return new UploadFilesPage(m_context);
    }
    return nullptr;
}

QList<QObject *> CreateReportNavigationView::pageSenders() const { return {m_context.bloc.get()}; }

void CreateReportNavigationView::showConditionNotMetDialog(const QString &message)
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    auto *dialog = new NoticeDialog(u"Access Restricted"_s, message);
    dialog->setObjectName(u"ConditionNotMetDialog"_s);
    // OK leads home, as behind this dialog there is only the loading circle.
    connect(dialog, &NoticeDialog::okPressed, dialog, [r = &m_context.router] { r->goNamed(u"home"_s); });
    host->showDialog(dialog, OverlayOptions{.dismissible = false});
}

void CreateReportNavigationView::showErrorDialog(const std::exception_ptr &error)
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    const QString message =
        m_context.errors ? m_context.errors->getErrorMsg(error) : ErrorHandlingService().getErrorMsg(error);
    auto *dialog = new NoticeDialog(u"Error"_s, message);
    dialog->setObjectName(u"CreateReportErrorDialog"_s);
    // Only this kind of failure sends the user home on OK; for others no navigation is added and
    // the page stays.
    if (isPaymentRequired(error))
        connect(dialog, &NoticeDialog::okPressed, dialog, [r = &m_context.router] { r->goNamed(u"home"_s); });
    host->showDialog(dialog);
}

} // namespace vesparo
