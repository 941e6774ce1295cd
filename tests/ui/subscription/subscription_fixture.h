#pragma once

#include "billing/billing_store.h"
#include "bloc/usage/usage_bloc.h"
#include "presentation/home/subscription/shared/subscription_context.h"
#include "presentation/home/subscription/subscription_management.h"
#include "store/service_store.h"
#include "utils/url_launcher.h"

#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QTemporaryDir>
#include <QUrl>

namespace vesparo::test {

using namespace Qt::StringLiterals;

// The subscription page of a signed-in user in a test window, against the demo service: the desktop's
// opener of addresses is a stand-in that records what reaches it and, like a machine without a browser,
// can fail; the save dialog is a fake unless a test asks for the real one; the checkout poll runs on the
// fixture's fake clock.
class SubscriptionFixture : public AppSessionFixture {
protected:
    void SetUp() override
    {
        AppSessionFixture::SetUp();
        setExternalUrlOpener([this](const QUrl &url) {
            opened << url;
            return browserOpens;
        });
    }
    void TearDown() override
    {
        ui.reset();
        setExternalUrlOpener({});
        AppSessionFixture::TearDown();
    }

    local::BillingStore &billing() { return service.store().billing(); }

    SubscriptionContext context()
    {
        auto c = makeSubscriptionContext(*scope, *router);
        c.clock = clock;
        if (realSaveDialog)
            return c;
        c.chooseSavePath = [this](QWidget *, const QString &title, const QString &suggested,
                                  const QString &) -> std::optional<QString> {
            saveTitles << title;
            suggestedNames << suggested;
            if (!saveTo)
                return std::nullopt;
            return *saveTo;
        };
        return c;
    }

    // Signs `account` in and shows the page with the route's organization id.
    void openPage(const local::SeedAccount &account, std::optional<QString> routeId = std::nullopt,
                  int width = 1280)
    {
        signInAs(account);
        startSignedIn();
        ASSERT_TRUE(router->go(u"/home/subscription"_s));
        ui = std::make_unique<UiTestWindow>(QSize(width, 800));
        ui->pageLayout->setContentsMargins(0, 0, 0, 0);
        page = new SubscriptionManagement(context(), std::move(routeId));
        ui->pageLayout->addWidget(page);
    }

    const UsageLoadedState *usage() const
    {
        return std::get_if<UsageLoadedState>(&scope->usageBloc()->state());
    }
    bool loadedFor(const QString &organizationId) const
    {
        const auto *s = usage();
        return page && page->view() && s && !s->loading && s->creditsOf(organizationId).has_value() &&
               scope->usageBloc()->isIdle();
    }
    template <typename T> T *top() const
    {
        auto *route = ui->host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    std::unique_ptr<UiTestWindow> ui;
    SubscriptionManagement *page = nullptr;
    // What reached the desktop's opener, and whether a browser took it.
    QList<QUrl> opened;
    bool browserOpens = true;
    bool realSaveDialog = false;
    QStringList saveTitles;
    QStringList suggestedNames;
    std::optional<QString> saveTo;
    QTemporaryDir dir;
};

} // namespace vesparo::test
