/*
 * Builds what a report detail test needs: a signed-in session, the two blocs over the demo
 * service, and the view in a test window. signInAs comes before open, since open sends its events
 * to the blocs made there. The stored report can be changed before open, and the view then loads
 * the changed text. After open, tests act on the view and read the result from the bloc state, the
 * service's store, or the two records that the view's callbacks fill.
 */
#pragma once

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/report_detail/report_detail_bloc.h"
#include "core/clock.h"
#include "data/repositories/case_list_repository.h"
#include "data/repositories/report_detail_repository.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/overlay/snack_bar.h"
#include "store/demo_seed.h"

#include "support/screenshots.h"
#include "support/session_fixture.h"
#include "ui/ui_test_window.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vesparo::test {

// A signed-in user's case list and a report detail holder over the local service, and the report view in
// a test window, opened as the report route opens it.
class ReportDetailUiFixture : public SessionFixture {
protected:
    static inline const QString kCarter = QStringLiteral("case-carter");
    static inline const QString kChronology = QStringLiteral("report-carter-chronology");

    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
    }

    void TearDown() override
    {
        // The view sits in the window's layout and is destroyed with it, so the raw pointer is
        // only cleared. The window goes first, so no widget is left to react while the blocs
        // close.
        view = nullptr;
        window.reset();
        // Both blocs are null when a test ends without having called signInAs.
        if (bloc)
            bloc->close();
        if (caseList)
            caseList->close();
        SessionFixture::TearDown();
    }

    void signInAs(const local::SeedAccount &account)
    {
        signIn(account.phone, account.smsCode);
        auth = makeAuthRepository();
        caseList =
            CaseListBloc::create<CaseListBloc>(auth, std::make_shared<CaseListRepository>(auth, api, api));
        bloc = ReportDetailBloc::create<ReportDetailBloc>(
            std::make_shared<ReportDetailRepository>(api, api, api, provider,
                                                     QUrl(AppConfig::instance().chatSocketUrl())),
            Clock::system());
    }

    void open(const QString &caseId, const QString &reportId, QSize size = {1280, 800})
    {
        caseList->add(case_list::LoadCaseListEvent{});
        caseList->add(case_list::SelectCaseEvent{caseId});
        bloc->add(report_detail::LoadReportDetailEvent{caseId, reportId});
        window = std::make_unique<UiTestWindow>(size);
        ReportDetailView::Services services;
        services.bloc = bloc;
        services.caseList = caseList;
        services.errors = errorHandling;
        // The callbacks only record the call and navigate nowhere, so a test can check that the
        // view asked to leave while it is still there.
        services.back = [this] { ++backs; };
        services.currentPath = [caseId, reportId]() -> QString {
            return u"/home/cases/"_s + caseId + u"/reports/"_s + reportId;
        };
        services.reportChanged = [this](const QString &id) { changed << id; };
        view = new ReportDetailView(caseId, services);
        window->pageLayout->addWidget(view);
        // Some tests open reports of hundreds of thousands of characters, which a sanitized build reads
        // slowly on a loaded machine: the wait allows for that.
        ASSERT_TRUE(waitUntil(
            [&] {
                // get_if gives null in any other state, so c is tested before its fields are read.
                // Both blocs must settle: the report is shown and the case list has its selected
                // case.
                const auto *c = std::get_if<case_list::CaseListLoadedState>(&caseList->state());
                return idle() && c && c->selectedCase && !c->loading;
            },
            std::chrono::seconds(20)));
    }

    const report_detail::ReportDetailLoadedState *loaded() const
    {
        // Null until the report state is a loaded one. The pointer leads into the bloc's state, so
        // ask again after each wait instead of keeping it.
        return std::get_if<report_detail::ReportDetailLoadedState>(&bloc->state());
    }
    // Every event has had its effect and the report is shown.
    bool idle() const
    {
        // An idle bloc is not enough: after a failed load it may be idle with no report, and this
        // stays false.
        const auto *s = loaded();
        return bloc->isIdle() && s && s->report && !s->isLoading;
    }
    bool waitIdle()
    {
        return waitUntil([&] { return idle(); });
    }

    template <typename T> T *topDialog() const
    {
        // Looks only at the topmost route, so null can also mean that something else lies over the
        // dialog.
        auto *route = window->host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    QString snackText() const
    {
        return window->host->currentSnackBar() ? window->host->currentSnackBar()->text() : QString();
    }

    local::ReportRecord &storedReport()
    {
        // Returns the store's own record, not a copy, so writing through it changes the stored
        // report itself.
        for (auto &r : service.store().data().reports) {
            if (r.id == kChronology)
                return r;
        }
        throw std::logic_error("no such report");
    }
    QStringList storedHeaders()
    {
        QStringList out;
        for (const auto &s : storedReport().sections)
            out << s.header;
        return out;
    }

    void shoot(const QString &name) { saveScreenshot(window->window.get(), name); }

    std::shared_ptr<AuthRepository> auth;
    std::shared_ptr<CaseListBloc> caseList;
    std::shared_ptr<ReportDetailBloc> bloc;
    std::unique_ptr<UiTestWindow> window;
    ReportDetailView *view = nullptr;
    int backs = 0;
    QStringList changed;
};

} // namespace vesparo::test
