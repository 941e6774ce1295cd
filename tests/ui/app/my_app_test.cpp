#include "bloc/auth/auth_bloc.h"
#include "core/message_error.h"
#include "data/services/error_handling_service.h"
#include "di/locator.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/app_start.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"
#include "presentation/components/notice_dialog.h"
#include "route/app_router.h"
#include "utils/url_launcher.h"

#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(MyApp, StartsEmptyWithItsTitleAndShowsErrorsAsTheErrorNotice)
{
    Locator::reset();
    // A keychain job still running when the test ends would outlive the registry it belongs to: the
    // session is kept in memory, as in the other start-up tests.
    auto window = test::await(startApplication(std::make_shared<test::InMemorySecureStore>()));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"Vesparo"_s);
    // The application-wide holders exist before the window, and the sign-in state settles on its own.
    ASSERT_TRUE(window->appScope());
    const auto auth = window->appScope()->authBloc();
    ASSERT_TRUE(auth && window->appScope()->userSettingsBloc() && window->appScope()->bindVisitorInfoBloc() &&
                window->appScope()->userEventBloc());
    // The window stays empty until that state is known; the store may settle it while the start-up is
    // awaited, so the two are compared rather than the window's state alone.
    EXPECT_EQ(window->isInitialized(), !std::holds_alternative<AuthInitial>(auth->state()));
    EXPECT_EQ(window->router() != nullptr, window->isInitialized());
    EXPECT_TRUE(test::waitUntil([&] { return !std::holds_alternative<AuthInitial>(auth->state()); }));
    // Signed out (the store holds no session): the router starts at "/" and lands on the sign-in
    // choice.
    ASSERT_TRUE(test::waitUntil([&] { return window->isInitialized() && window->router(); }));
    EXPECT_EQ(window->router()->location(), u"/auth"_s);
    window->show();
    EXPECT_TRUE(window->isVisible());

    Locator::get<ErrorHandlingService>()->handleError(
        std::make_exception_ptr(MessageError(u"Failed to load report"_s)));
    NoticeDialog *notice = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (notice = window->findChild<NoticeDialog *>()) != nullptr; }));
    EXPECT_EQ(notice->title(), u"Error"_s);
    EXPECT_EQ(notice->message(), u"Failed to load report"_s);
    // The same failure again while its dialog is open adds nothing (shown at once, so nothing to wait for).
    Locator::get<ErrorHandlingService>()->handleError(
        std::make_exception_ptr(MessageError(u"Failed to load report"_s)));
    EXPECT_EQ(window->findChildren<NoticeDialog *>().size(), 1);
    window.reset();
    Locator::reset();
}

TEST(MyApp, OpensNoLargerThanTheScreensRoom)
{
    // The offscreen platform's screen (800x600) is smaller than the window's usual first size.
    MyApp app;
    const QSize room = app.screen()->availableGeometry().size();
    ASSERT_FALSE(room.isEmpty());
    EXPECT_EQ(app.size(), QSize(1280, 800).boundedTo(room).expandedTo(app.minimumSize()));
}

TEST(ErrorHook, ExceptionFromAnEventHandlerReachesTheHandlerInsteadOfTheLoop)
{
    QStringList seen;
    VesparoApplication::setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &ex) {
            seen << QString::fromUtf8(ex.what());
        }
    });
    QTimer::singleShot(0, [] { throw std::runtime_error("layout broke"); });
    ASSERT_TRUE(test::waitUntil([&] { return !seen.isEmpty(); }));
    VesparoApplication::setErrorHandler({});
    EXPECT_EQ(seen, QStringList{u"layout broke"_s});
}

TEST(UrlLauncher, HandsOnlySafeAddressesToThePlatform)
{
    QList<QUrl> opened;
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(openExternalUrl(QUrl(u"https://vesparo.com/"_s)));
    EXPECT_FALSE(openExternalUrl(QUrl(u"file:///tmp/x.sh"_s)));
    setExternalUrlOpener({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://vesparo.com/"_s)});
}

} // namespace
} // namespace vesparo
