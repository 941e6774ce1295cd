/*
 * Gives the report UI tests a signed-in session, the blocs they act on and a window with the
 * reports screen in it. signInAs has to come first, since it makes the blocs that openReportsTab
 * sends events to and hands to the screen. openReportsTab returns once the case list and the
 * reports have settled, or records a failure on timeout. The screen answers through callbacks
 * bound to members, which tests set or read, and TearDown takes the widgets down before the blocs
 * they use.
 */
#pragma once

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/directory/directory_bloc.h"
#include "bloc/reports/reports_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "data/repositories/case_list_repository.h"
#include "data/repositories/documents_repository.h"
#include "data/repositories/reports_repository.h"
#include "data/repositories/ui_repository.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/content_area/reports/reports_management.h"
#include "store/demo_seed.h"

#include "support/screenshots.h"
#include "support/session_fixture.h"
#include "ui/ui_test_window.h"

using namespace Qt::StringLiterals;

namespace vesparo::test {

// A signed-in user's case list and a case's reports holder over the local service, in a test window.
class ReportsUiFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
    }

    void TearDown() override
    {
        // Only the pointer is cleared: the layout made the screen a child in the window, so
        // resetting the window destroys it.
        screen = nullptr;
        window.reset();
        // Each bloc may be null, as a test can end before signing in and `userEvents` and `ui`
        // exist only where a test sets them.
        if (reports)
            reports->close();
        if (userEvents)
            userEvents->close();
        if (ui)
            ui->close();
        if (caseList)
            caseList->close();
        // The base goes last because the blocs closed above were built on its session and service
        // objects.
        SessionFixture::TearDown();
    }

    // Builds the repositories after the sign-in, on a fresh auth repository. No event is added, so
    // nothing is loaded until the test asks for it.
    void signInAs(const local::SeedAccount &account)
    {
        signIn(account.phone, account.smsCode);
        auth = makeAuthRepository();
        caseList =
            CaseListBloc::create<CaseListBloc>(auth, std::make_shared<CaseListRepository>(auth, api, api));
        reports = ReportsBloc::create<ReportsBloc>(std::make_shared<ReportsRepository>(api, provider));
    }

    // What the route does on entry, then the screen.
    void openReportsTab(const QString &caseId, QSize size = {1280, 800})
    {
        caseList->add(case_list::LoadCaseListEvent{});
        caseList->add(case_list::SelectCaseEvent{caseId});
        reports->add(reports::LoadReportsEvent{caseId});
        window = std::make_unique<UiTestWindow>(size);
        ReportsManagement::Services services;
        services.reports = reports;
        services.caseList = caseList;
        // Reads the member at call time, so a test may set `buildWindow` after opening the tab.
        // With none set the screen gets a null window.
        services.buildReportWindow = [this]() -> QWidget * { return buildWindow ? buildWindow() : nullptr; };
        services.navigate = [this](const QString &path) { navigated << path; };
        // Makes a new directory bloc at each call.
        services.makeDirectory = [this] {
            return DirectoryBloc::create<DirectoryBloc>(
                std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl()));
        };
        services.supportEmail = u"support@vesparo.test"_s;
        services.currentPath = u"/home/cases/"_s + caseId + u"/reports"_s;
        services.userEvents = userEvents;
        services.ui = ui;
        services.errors = screenErrors;
        screen = new ReportsManagement(caseId, services);
        window->pageLayout->addWidget(screen);
        // A loaded state can still have `loading` set, so both flags are checked along with the
        // selected case. Returning earlier would let a test act on a half-filled screen.
        EXPECT_TRUE(waitUntil([&] {
            const auto *s = std::get_if<reports::ReportsLoadedState>(&reports->state());
            const auto *c = std::get_if<case_list::CaseListLoadedState>(&caseList->state());
            return s && !s->loading && c && c->selectedCase && !c->loading;
        }));
    }

    // Looks through the overlay's routes for one whose content is a notice and returns null if
    // there is none, so tests can poll it inside waitUntil.
    NoticeDialog *notice() const
    {
        for (auto *route : window->host->routes()) {
            if (auto *dialog = qobject_cast<NoticeDialog *>(route->content()))
                return dialog;
        }
        return nullptr;
    }

    void shoot(const QString &name) { saveScreenshot(window->window.get(), name); }

    std::shared_ptr<AuthRepository> auth;
    std::shared_ptr<CaseListBloc> caseList;
    std::shared_ptr<ReportsBloc> reports;
    // Where the screen's errors go, as the application's error dialog; none unless a test sets it.
    std::shared_ptr<ErrorHandlingService> screenErrors;
    std::unique_ptr<UiTestWindow> window;
    // Not owned. It is set by openReportsTab and is valid until TearDown resets the window.
    ReportsManagement *screen = nullptr;
    std::function<QWidget *()> buildWindow;
    // Keeps each path in call order, so comparing the whole list also shows that nothing else was
    // navigated to.
    QStringList navigated;
    // Usage events of the screen and its wizard, when a test sets it before opening the tab.
    std::shared_ptr<UserEventBloc> userEvents;
    // The interface flags, when a test sets it before opening the tab.
    std::shared_ptr<UIBloc> ui;
};

} // namespace vesparo::test
