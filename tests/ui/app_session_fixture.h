#pragma once

#include "bloc/auth/auth_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_pages.h"
#include "presentation/app/app_route_context.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "route/app_router.h"

#include "integration/account/account_fixture.h"

#include <QTest>

#include <memory>

namespace vesparo::test {

// Collects what the "Error" dialog would show.
class RecordingErrorPresenter final : public ErrorPresenter {
public:
    void showError(const QString &message) override { shown << message; }
    QStringList shown;
};

// The application-wide holders against the demo service, with a signed-in session restored from the
// store as at start-up, and a router over them.
class AppSessionFixture : public AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        errors = errorHandling;
        errors->setPresenter(presenter);
    }

    void TearDown() override
    {
        router.reset();
        routeContext.reset();
        scope.reset();
        AccountFixture::TearDown();
    }

    // Holders, router and a completed sign-in (settings loaded) for whoever is signed in now.
    void startSignedIn()
    {
        scope = std::make_shared<AppScope>();
        routeContext = std::make_unique<AppRouteContext>(*scope);
        router = std::make_unique<AppRouter>(appPages().routes(), *routeContext);
        const auto auth = scope->authBloc();
        ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AuthLoggedInState>(auth->state()); }));
        // What the screen shell does after a sign-in.
        scope->userSettingsBloc()->add(LoadUserSettingsEvent{});
        ASSERT_TRUE(waitUntil([&] { return settings() && !settings()->loading; }));
        auth->add(CompleteUserSettingsLoadingEvent{});
        ASSERT_TRUE(waitUntil([&] { return routeContext->isSignedIn(); }));
    }

    const UserSettingsUpdatedState *settings() const
    {
        return std::get_if<UserSettingsUpdatedState>(&scope->userSettingsBloc()->state());
    }

    // The account record as the service holds it now.
    const local::UserRecord &serviceUser(const QString &userId) { return service.store().user(userId); }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    static void type(QWidget *widget, const QString &text) { QTest::keyClicks(widget, text); }

    std::shared_ptr<RecordingErrorPresenter> presenter = std::make_shared<RecordingErrorPresenter>();
    std::shared_ptr<ErrorHandlingService> errors;
    std::shared_ptr<AppScope> scope;
    std::unique_ptr<AppRouteContext> routeContext;
    std::unique_ptr<AppRouter> router;
};

} // namespace vesparo::test
