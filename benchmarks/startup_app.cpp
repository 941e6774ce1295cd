// The client's start-up with a stored session: from process start to the first frame painted with a routed
// page and to the first frame painted with the home page, and the peak memory by then. The session comes from
// VESPARO_BENCH_SESSION (the identity service's sign-in answer as JSON) and is kept in memory instead of the
// keychain.
#include "frame_watch.h"

#include "core/app_config.h"
#include "core/iso8601.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/secure_store.h"
#include "presentation/app/app_start.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"
#include "route/app_router.h"

#include <QDateTime>
#include <QHash>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Each method runs to its end without suspending, so awaiting it needs no turn of the event loop.
// Keys and values are taken by value, which gives the coroutine its own copies.
class MemoryStore final : public vesparo::SecureStore {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        const auto it = m_entries.constFind(key);
        // A missing key gives nullopt, which stays distinct from a stored empty value.
        co_return it == m_entries.cend() ? std::nullopt : std::optional(*it);
    }
    QCoro::Task<> write(QString key, QByteArray value) override
    {
        m_entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_entries.remove(key);
        co_return;
    }

private:
    QHash<QString, QByteArray> m_entries;
};

long maxRssKb()
{
    // On Linux ru_maxrss is in KiB and is a high-water mark: it never falls, so a reading at the
    // home frame covers all that came before.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The window goes into the caller's pointer, which must outlive both this coroutine and the frame
// callback that refers to it.
QCoro::Task<> run(std::unique_ptr<vesparo::MyApp> &window)
{
    auto store = std::make_shared<MemoryStore>();
    {
        // This provider only seeds the store. It ends with the block, while the shared store goes
        // on to startApplication with both entries in it.
        vesparo::SecureStorageProvider provider(store);
        co_await provider.storeSecret(u"AuthInfo"_s, QString::fromUtf8(qgetenv("VESPARO_BENCH_SESSION")));
        // 3000 s is 50 minutes ahead, far beyond the 30 s limit set in main, so the stored time
        // cannot pass during a run.
        const QString expiry = vesparo::iso8601::toLocalString(QDateTime::currentDateTime().addSecs(3000));
        co_await provider.storeSecret(u"NextRefreshTime"_s, expiry);
    }
    window = co_await vesparo::startApplication(store);
    // The two flags live in the callback and carry over from frame to frame, hence mutable. Frames
    // before the router has a location are skipped. If the first routed page is already under
    // /home/, one frame prints both lines.
    new FrameWatch(window.get(), [&window, firstReported = false, homeReported = false]() mutable {
        QTextStream out(stdout);
        auto *router = window->router();
        if (homeReported || !router || !router->hasLocation())
            return;
        if (!firstReported) {
            firstReported = true;
            out << "first_page_ms=" << QDateTime::currentMSecsSinceEpoch()
                << " first_page=" << router->location() << Qt::endl;
        }
        if (router->location().startsWith(u"/home/"_s)) {
            homeReported = true;
            out << "home_ms=" << QDateTime::currentMSecsSinceEpoch() << " home=" << router->location()
                << " maxrss_kb=" << maxRssKb() << Qt::endl;
            QCoreApplication::quit();
        }
    });
    window->show();
}

} // namespace

int main(int argc, char **argv)
{
    vesparo::VesparoApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"VesparoBench"_s);
    vesparo::AppConfig::setInstance(vesparo::AppConfig::fromEnvironment(QCoreApplication::arguments()));
    std::unique_ptr<vesparo::MyApp> window;
    // The zero timer fires only once exec is running, so the quit in the frame callback has a loop
    // to end.
    QTimer::singleShot(0, &app, [&window] { run(window); });
    QTimer::singleShot(30000, &app, [] {
        QTextStream(stderr) << "the home page did not show within 30 s" << Qt::endl;
        QCoreApplication::exit(1);
    });
    const int rc = QCoreApplication::exec();
    // Widgets must be destroyed while the application object still exists.
    window.reset();
    return rc;
}
