#pragma once

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/home/cases/case_list_actions.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/cases_screen_mobile.h"
#include "presentation/overlay/overlay_route.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QAbstractButton>
#include <QDir>

namespace vesparo::test {

// The cases page of a signed-in user against the demo service, in a test window of a chosen width.
class CasesFixture : public AppSessionFixture {
protected:
    void TearDown() override
    {
        ui.reset();
        // Whatever awaited a window that closed with the test window resumes now and ends.
        QCoreApplication::processEvents();
        AppSessionFixture::TearDown();
    }

    // Signs `account` in, shows the cases page in a window `width` wide and waits for the list.
    CasesScreen *open(int width, const local::SeedAccount &account = local::demoAccount())
    {
        signInAs(account);
        startSignedIn();
        EXPECT_TRUE(router->go(QStringLiteral("/home/cases")));
        ui = std::make_unique<UiTestWindow>(QSize(width, 800));
        context = makeCasesScreenContext(*scope, *router);
        auto *screen = new CasesScreen(context);
        ui->pageLayout->setContentsMargins(0, 0, 0, 0);
        ui->pageLayout->addWidget(screen);
        // What the router asks for when it builds the page.
        scope->caseListBloc()->add(case_list::LoadCaseListEvent{});
        EXPECT_TRUE(waitUntil([&] { return caseList() && !caseList()->loading; }));
        QCoreApplication::processEvents();
        return screen;
    }

    const case_list::CaseListLoadedState *caseList() const
    {
        return std::get_if<case_list::CaseListLoadedState>(&scope->caseListBloc()->state());
    }

    CasesScreen *screen() const { return ui ? ui->page->findChild<CasesScreen *>() : nullptr; }
    CaseListView *list() const
    {
        auto *s = screen();
        if (!s)
            return nullptr;
        return s->desktop() ? s->desktop()->list() : s->mobile()->list();
    }
    CaseListActions *actions() const
    {
        auto *s = screen();
        return s->desktop() ? s->desktop()->actions() : s->mobile()->actions();
    }

    int rowOf(const QString &caseId) const
    {
        const auto &cases = list()->caseModel()->cases();
        for (int i = 0; i < cases.size(); ++i) {
            if (cases.at(i).id == caseId)
                return i;
        }
        return -1;
    }
    QStringList visibleIds() const
    {
        QStringList ids;
        for (const auto &c : list()->caseModel()->cases())
            ids << c.id;
        return ids;
    }

    // Clicks the three dots of the case's row and answers the entries of the menu that opens.
    QStringList openRowMenu(const QString &caseId)
    {
        const int row = rowOf(caseId);
        EXPECT_GE(row, 0) << caseId.toStdString();
        if (row < 0)
            return {};
        list()->scrollTo(list()->caseModel()->index(row));
        const QRect button = list()->menuButtonRect(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, button.center());
        EXPECT_TRUE(waitUntil([&] { return actions()->rowMenu() && actions()->rowMenu()->isVisible(); }));
        return entryTexts(actions()->rowMenu());
    }
    // The visible texts of a menu's entries, in order.
    static QStringList entryTexts(QWidget *menu)
    {
        QStringList texts;
        if (!menu)
            return texts;
        for (auto *entry : menu->findChildren<QAbstractButton *>()) {
            if (!entry->text().isEmpty())
                texts << entry->text();
        }
        return texts;
    }
    static QAbstractButton *entry(QWidget *menu, const QString &text)
    {
        for (auto *e : menu ? menu->findChildren<QAbstractButton *>() : QList<QAbstractButton *>()) {
            if (e->text() == text)
                return e;
        }
        return nullptr;
    }

    // The content of the topmost overlay route, as `T`.
    template <typename T> T *top() const
    {
        auto *route = ui->host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    // Every snack bar shown or queued, in order; each is let run out on the window's clock.
    QStringList snackBars()
    {
        QStringList texts;
        while (auto *bar = ui->host->currentSnackBar()) {
            texts << bar->text();
            ui->clock->advance(std::chrono::seconds(3));
        }
        return texts;
    }

    QStringList usageEvents()
    {
        QStringList names;
        for (const auto &event : service.store().data().usageEvents)
            names << event.event + u' ' + event.path;
        return names;
    }

    const local::CaseGrant *grant(const QString &caseId,
                                  const std::function<bool(const local::CaseGrant &)> &which)
    {
        for (const auto &g : service.store().data().caseGrants) {
            if (g.caseId == caseId && which(g))
                return &g;
        }
        return nullptr;
    }

    // With VESPARO_SCREENSHOT_DIR set, writes the window to "<name>_<width>.png" there.
    void screenshot(const QString &name)
    {
        if (ui)
            saveScreenshot(ui->window.get(), name + u'_' + QString::number(ui->window->width()));
    }

    std::unique_ptr<UiTestWindow> ui;
    CasesScreenContext context;
};

} // namespace vesparo::test
