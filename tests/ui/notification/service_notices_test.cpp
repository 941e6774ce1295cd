/*
 * Publishes an app-meta record on a local service and checks how the update banner, the bell and
 * the maintenance veil react to it. The three widgets share one NotificationBloc: the bloc fetches
 * the record, and the tests wait for its state before they look at the widgets or click them. A
 * page that is already built picks up a changed record through resumeApplication(). Addresses the
 * widgets open land in a list instead of a browser. The restricted-user screen at the end needs
 * neither service nor bloc and is tested in a bare window.
 */
#include "bloc/notification/notification_bloc.h"
#include "data/repositories/notification_repository.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/restrict/restrict_screen.h"
#include "presentation/maintenance/maintenance_overlay.h"
#include "presentation/maintenance/maintenance_window.h"
#include "presentation/notification/notification_button.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/version/web_update_banner.h"
#include "utils/url_launcher.h"

#include "support/session_fixture.h"
#include "ui/ui_test_window.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Used both to count the checks that reached the service and to make one fail, so it must equal
// the path the client requests.
const QString kMetaPath = u"storage/v1/object/public/app-meta/app-version.json"_s;
const QString kInstaller = u"https://downloads.vesparo.com/Vesparo-Setup-42.exe"_s;

// Builds the record the service hands out. The version text follows the build number, so 42 gives
// "2.0.42". Against installed build 40, a build of 42 with downloadRequired set offers an update,
// while 40 or 1 offers none.
QByteArray metaFile(qint64 build, bool downloadRequired, const QString &installer = kInstaller,
                    bool maintenance = false, const QString &maintenanceInfo = {})
{
    return JsonMap{{u"version"_s, u"2.0.%1"_s.arg(build)},  {u"build"_s, build},
                   {u"web_reload_required"_s, false},       {u"win_download_required"_s, downloadRequired},
                   {u"win_installer_url"_s, installer},     {u"under_maintenance"_s, maintenance},
                   {u"maintenance_info"_s, maintenanceInfo}}
        .toJson();
}

// Sends the click to the native window at the target's centre and lets Qt pick the widget at that
// point. An overlay lying above the target therefore receives it, which a direct click() on the
// target would hide. The target must be a descendant of a window that has been shown.
void clickOn(QWidget *window, QWidget *target)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(window, target->rect().center()));
}

// Searches the whole subtree, hidden labels included, so finding a text here does not prove that
// it is visible.
QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const auto *label : root->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// The application resumes: it was left for another one and comes back.
void resumeApplication()
{
    // Just the signal is emitted; the state that QGuiApplication itself reports stays as it was,
    // so listeners have to go by the signal's argument.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

// The page of a window wrapped in the update banner, the bell and the maintenance overlay, all reading
// one notification holder that checks the app-meta file of a local service; installed build 40.
class ServiceNoticesTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        // Returning true reports the address as opened. The lambda captures the fixture, so
        // TearDown() has to replace it before the fixture is gone.
        setExternalUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void TearDown() override
    {
        setExternalUrlOpener({});
        ui.reset();
        SessionFixture::TearDown();
    }

    // May be called again within a test: the window and the bloc are replaced and the widget
    // pointers then refer to the new page. pageClicks and opened are not reset here.
    void build(QSize size = {1280, 800})
    {
        ui = std::make_unique<test::UiTestWindow>(size);
        bloc = NotificationBloc::create<NotificationBloc>(
            std::make_shared<NotificationRepository>(api, api, preferences, nullptr), [] { return u"40"_s; });
        pageButton = new QPushButton(u"Open case"_s);
        QObject::connect(pageButton, &QPushButton::clicked, [this] { ++pageClicks; });
        banner = new WebUpdateBanner(bloc, pageButton);
        bell = new NotificationButton(bloc);
        ui->pageLayout->addWidget(bell, 0, Qt::AlignRight);
        ui->pageLayout->addWidget(banner, 1);
        maintenance = new MaintenanceOverlay(bloc, ui->host);
    }

    // Waits for the check that the banner asked for when it was built (or after a resume).
    void awaitCheck(qsizetype fetches)
    {
        // The request count rises as soon as the service sees a request, before the reply is
        // handled, so the loaded state and the idle bloc are needed too. The argument is the total
        // number recorded in the test, not the number of new ones. A failed ASSERT leaves this
        // helper, not the calling test.
        ASSERT_TRUE(test::waitUntil([&] {
            return received(kMetaPath).size() >= fetches &&
                   std::holds_alternative<NotificationLoadedState>(bloc->state()) && bloc->isIdle();
        }));
    }

    // Gives one entry per menu button with its labels joined, so a caption "Invitations" with
    // badge "0" reads "Invitations|0". The menu is shown before its buttons are collected, and it
    // is left open.
    QStringList bellItems()
    {
        bell->menuButton()->showMenu();
        QStringList items;
        for (auto *item : bell->menuButton()->menu()->findChildren<QAbstractButton *>())
            items << labelTexts(item).join(u'|');
        return items;
    }

    // The text must equal one whole label of the item. The loop returns right after the click,
    // because choosing an item may close the menu whose buttons it is walking through.
    void chooseBellItem(const QString &text)
    {
        bell->menuButton()->showMenu();
        for (auto *item : bell->menuButton()->menu()->findChildren<QAbstractButton *>()) {
            if (labelTexts(item).contains(text)) {
                item->click();
                return;
            }
        }
        FAIL() << "no menu item " << text.toStdString();
    }

    std::unique_ptr<test::UiTestWindow> ui;
    std::shared_ptr<NotificationBloc> bloc;
    QPushButton *pageButton = nullptr;
    WebUpdateBanner *banner = nullptr;
    NotificationButton *bell = nullptr;
    MaintenanceOverlay *maintenance = nullptr;
    int pageClicks = 0;
    QList<QUrl> opened;
};

TEST_F(ServiceNoticesTest, UpdateBannerDownloadThenLaterMovesTheOfferToTheBell)
{
    service.appMeta().setContent(metaFile(42, true));
    build();
    awaitCheck(1);
    ASSERT_TRUE(banner->isBannerShown());
    EXPECT_TRUE(banner->banner()->isVisible());
    EXPECT_TRUE(labelTexts(banner->banner()).contains(WebUpdateBanner::kMessage));
    // The tolerance covers integer rounding: a child 400 wide at x 440 has its centre at (440 +
    // 839) / 2 = 639, while half of a parent 1280 wide is 640.
    EXPECT_NEAR(banner->banner()->geometry().center().x(), banner->width() / 2, 1);
    // While the banner makes the offer, the bell stays without a dot and lists no update item.
    EXPECT_FALSE(bell->hasDot());
    EXPECT_EQ(bellItems(), QStringList{u"Invitations|0"_s});

    clickOn(ui->window.get(), banner->downloadButton());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(kInstaller)});
    EXPECT_TRUE(banner->isBannerShown()); // the banner stays after a download

    clickOn(ui->window.get(), banner->laterButton());
    ASSERT_TRUE(test::waitUntil([&] { return !banner->isBannerShown(); }));
    // "Later" stores the refused build, 42. The count on the next line shows that the offer moves
    // to the bell without another fetch.
    EXPECT_EQ(preferences->mutedUpdateNotificationBuildNumber(), 42);
    EXPECT_EQ(received(kMetaPath).size(), 1);
    EXPECT_TRUE(bell->hasDot());
    EXPECT_EQ(bellItems(), (QStringList{u"App Update|!"_s, u"Invitations|0"_s}));

    // Emptied so that the comparison below sees just the address opened from the bell.
    opened.clear();
    chooseBellItem(u"App Update"_s);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(kInstaller)});
    EXPECT_FALSE(bell->menuButton()->isMenuOpen());
}

TEST_F(ServiceNoticesTest, MutedBuildStaysQuietUntilANewerOneIsPublishedAndTheAppResumes)
{
    // Stored before the page exists, so the very first check already finds build 42 muted.
    test::await(preferences->setMutedUpdateNotificationBuildNumber(42));
    service.appMeta().setContent(metaFile(42, true));
    build();
    awaitCheck(1);
    EXPECT_FALSE(banner->isBannerShown());
    EXPECT_TRUE(bell->hasDot());

    // 43 is above the muted 42, so the banner returns. The two signals of one resume cause a
    // single fetch, which makes 2 in total.
    service.appMeta().setContent(metaFile(43, true));
    resumeApplication();
    ASSERT_TRUE(test::waitUntil([&] { return banner->isBannerShown(); }));
    EXPECT_EQ(received(kMetaPath).size(), 2);

    // Download not required: no banner whatever the numbers.
    service.appMeta().setContent(metaFile(44, false));
    resumeApplication();
    ASSERT_TRUE(test::waitUntil([&] { return !banner->isBannerShown(); }));
}

TEST_F(ServiceNoticesTest, OnlyAnHttpsInstallerAddressReachesTheOpener)
{
    // An installer fetched over plain http could be swapped on the way: only https is opened.
    const QString hostile[] = {u"http://downloads.vesparo.com/setup.exe"_s,
                               u"file:///C:/Windows/System32/calc.exe"_s,
                               u"javascript:alert(1)"_s,
                               u"mailto:someone@example.com"_s,
                               u"ftp://downloads.vesparo.com/setup.exe"_s,
                               u"\\\\server\\share\\setup.exe"_s,
                               u"setup.exe"_s,
                               QString()};
    service.appMeta().setContent(metaFile(42, true, hostile[0]));
    build();
    for (const auto &address : hostile) {
        SCOPED_TRACE(address.toStdString());
        service.appMeta().setContent(metaFile(42, true, address));
        resumeApplication();
        // Waits until the bloc holds this very address. The banner is already up from the record
        // before, so its visibility alone would let the click test the previous address.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *loaded = std::get_if<NotificationLoadedState>(&bloc->state());
            return loaded && loaded->appMetaInfo && loaded->appMetaInfo->winInstallerUrl == address;
        }));
        // The offer is shown whatever the address looks like; it is the click that must lead
        // nowhere.
        ASSERT_TRUE(banner->isBannerShown());
        clickOn(ui->window.get(), banner->downloadButton());
    }
    EXPECT_TRUE(opened.isEmpty());

    // Counterpart to the loop: the same click now opens an address, so the empty list above means
    // the addresses were refused and not that the button was missed.
    service.appMeta().setContent(metaFile(42, true, u"https://downloads.vesparo.com/setup.exe"_s));
    resumeApplication();
    ASSERT_TRUE(test::waitUntil([&] {
        return std::get<NotificationLoadedState>(bloc->state())
            .appMetaInfo->winInstallerUrl.startsWith(u"https:");
    }));
    clickOn(ui->window.get(), banner->downloadButton());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://downloads.vesparo.com/setup.exe"_s)});
}

TEST_F(ServiceNoticesTest, MaintenanceVeilCoversThePageUntilACheckSaysOtherwise)
{
    for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        SCOPED_TRACE(size.width());
        // Build 1 with no download required keeps the update banner out of the picture.
        service.appMeta().setContent(metaFile(1, false, kInstaller, true, u"Back at 14:00 UTC"_s));
        build(size);
        // Counts on from what is already recorded: at the second size the requests of the first
        // are still there, and a fixed 1 would be met at once.
        awaitCheck(received(kMetaPath).size() + 1);
        ASSERT_TRUE(test::waitUntil([&] { return maintenance->window() != nullptr; }));
        auto *window = maintenance->window();
        EXPECT_EQ(window->shownText(), u"Back at 14:00 UTC"_s);
        EXPECT_TRUE(labelTexts(window).contains(u"System Maintenance"_s));
        EXPECT_TRUE(labelTexts(window).contains(u"We apologize for any inconvenience"_s));
        EXPECT_EQ(maintenance->route()->geometry(), ui->window->rect());
        EXPECT_EQ(maintenance->route()->kind(), OverlayKind::Veil);
        EXPECT_EQ(maintenance->route()->options().barrier, MaintenanceOverlay::kVeilColor);
        EXPECT_LE(window->card()->width(), MaintenanceWindow::kMaxCardWidth);
        // The card's rectangle is shifted by the position of the maintenance window before it is
        // compared with the outer window. At a width of 480 this catches a card that sticks out.
        EXPECT_TRUE(ui->window->rect().contains(window->card()->geometry().translated(window->pos())));

        // Nothing beneath takes a click, nor a key; a window that opens while the veil is up waits beneath
        // it (pending invitations, the referral pop-up).
        int joins = 0;
        auto *later = new WarningDialog(u"Join the group?"_s, {}, [&] { ++joins; });
        QPointer<OverlayRoute> laterRoute = ui->host->showDialog(later);
        EXPECT_EQ(ui->host->topRoute(), maintenance->route());
        EXPECT_FALSE(laterRoute->isVisible());
        // Focus is set by hand to give the keys their best chance: Space and Return could press a
        // focused button even where the mouse is blocked.
        for (QWidget *target :
             {static_cast<QWidget *>(pageButton), static_cast<QWidget *>(later->yesButton())}) {
            clickOn(ui->window.get(), target);
            target->setFocus();
            QTest::keyClick(ui->window->windowHandle(), Qt::Key_Space);
            QTest::keyClick(ui->window->windowHandle(), Qt::Key_Return);
        }
        EXPECT_EQ(pageClicks, 0);
        EXPECT_EQ(joins, 0);

        // An empty text reads the default one; the record's text is shown as plain text.
        service.appMeta().setContent(metaFile(1, false, kInstaller, true));
        resumeApplication();
        ASSERT_TRUE(test::waitUntil([&] {
            return maintenance->window() &&
                   maintenance->window()->shownText() == MaintenanceWindow::kDefaultText;
        }));
        EXPECT_EQ(maintenance->window(), window); // the same veil, not a second one
        // The veil is last in the list, above the dialog that was opened after it.
        EXPECT_EQ(ui->host->routes(), (QList<OverlayRoute *>{laterRoute.data(), maintenance->route()}));

        service.appMeta().setContent(metaFile(1, false));
        resumeApplication();
        ASSERT_TRUE(test::waitUntil([&] { return maintenance->window() == nullptr; }));
        ASSERT_EQ(ui->host->routes(), QList<OverlayRoute *>{laterRoute.data()});
        EXPECT_TRUE(laterRoute->isVisible());
        clickOn(ui->window.get(), later->yesButton());
        EXPECT_EQ(joins, 1);
        // The dialog's route is removed here so that the page button beneath can take the next
        // click.
        laterRoute->pop();
        clickOn(ui->window.get(), pageButton);
        EXPECT_EQ(pageClicks, 1);
        // build() leaves the counter alone, and the next size expects it to start from 0.
        pageClicks = 0;
    }
}

TEST_F(ServiceNoticesTest, MaintenanceTextIsPlainAndAFailedCheckKeepsTheVeil)
{
    service.appMeta().setContent(
        metaFile(1, false, kInstaller, true, u"<b>Down</b> <a href=\"x\">now</a>"_s));
    build();
    ASSERT_TRUE(test::waitUntil([&] { return maintenance->window() != nullptr; }));
    // The label is found by its literal "<b>", so the markup has arrived unchanged. PlainText
    // matters because a QLabel by default guesses the format and would render such a text as rich
    // text.
    const auto labels = maintenance->window()->findChildren<QLabel *>();
    const auto it =
        std::find_if(labels.begin(), labels.end(), [](QLabel *l) { return l->text().startsWith(u"<b>"_s); });
    ASSERT_NE(it, labels.end());
    EXPECT_EQ((*it)->textFormat(), Qt::PlainText);

    QPointer<OverlayRoute> route = maintenance->route();
    service.injectFault({.path = kMetaPath, .status = 503});
    resumeApplication();
    // The order of the two waits matters: the bloc may still be idle just after the resume, so the
    // fault must first be used up before idle means that the failed check is over.
    ASSERT_TRUE(test::waitUntil([&] { return service.faults().pending() == 0; }));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); })); // the failed check has been handled
    EXPECT_EQ(maintenance->route(), route.data());                // the held record still says maintenance
    EXPECT_FALSE(route->isFinished());
}

TEST_F(ServiceNoticesTest, BellBadgeAndDot)
{
    // 9 is the last number shown as a digit; from 10 on the badge reads "N".
    EXPECT_EQ(NotificationButton::badgeTextFor(0), u"0"_s);
    EXPECT_EQ(NotificationButton::badgeTextFor(3), u"3"_s);
    EXPECT_EQ(NotificationButton::badgeTextFor(9), u"9"_s);
    EXPECT_EQ(NotificationButton::badgeTextFor(10), u"N"_s);
    EXPECT_EQ(NotificationButton::badgeTextFor(12), u"N"_s);

    // Build 40 equals the installed one, and equal is not newer: even with a download required the
    // dot stays off.
    service.appMeta().setContent(metaFile(40, true));
    build();
    EXPECT_FALSE(bell->hasDot()); // not loaded yet
    EXPECT_EQ(bell->badgeText(), u"0"_s);
    EXPECT_EQ(bell->menuButton()->button()->toolTip(), u"Notifications"_s);
    awaitCheck(1);
    EXPECT_FALSE(bell->hasDot());
    QSignalSpy requested(bell, &NotificationButton::invitationsRequested);
    chooseBellItem(u"Invitations"_s);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(RestrictScreen, TellsTheUserAndOffersSupport)
{
    for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        test::UiTestWindow w(size);
        auto *screen = new RestrictScreen;
        w.pageLayout->addWidget(screen);
        // Lets the pending layout work run, as the geometry check and the click position below
        // depend on it.
        QCoreApplication::processEvents();
        const QStringList texts = labelTexts(screen);
        for (const auto &text : {u"Access Restricted"_s, u"You are a restricted user"_s,
                                 u"You currently do not have permission to access any modules."_s})
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        EXPECT_EQ(screen->contactSupportButton()->text(), u"Contact Support"_s);
        EXPECT_LE(screen->contactSupportButton()->geometry().right(), screen->width());
        QSignalSpy support(screen, &RestrictScreen::contactSupportRequested);
        QTest::mouseClick(w.window->windowHandle(), Qt::LeftButton, {},
                          screen->contactSupportButton()->mapTo(
                              w.window.get(), screen->contactSupportButton()->rect().center()));
        EXPECT_EQ(support.count(), 1);
    }
}

} // namespace
} // namespace vesparo
