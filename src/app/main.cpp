/*
 * Starts the program: sets up the configuration, offers the link from the command line to an
 * instance already running, and otherwise opens the window from within the event loop. `run`
 * builds the window asynchronously and reports a failure in a message box, ending the loop with
 * code 1.
 */
#include "core/app_config.h"
#include "core/app_link.h"
#include "core/single_instance.h"
#include "presentation/app/app_start.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"

#include <QMessageBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The link is taken by value so that it lives in the coroutine across its suspension; the two
// references point to locals of `main` that outlast the event loop.
QCoro::Task<> run(std::unique_ptr<vesparo::MyApp> &window, vesparo::SingleInstance &instance, QString link)
{
    try {
        window = co_await vesparo::startApplication(nullptr, std::move(link));
        vesparo::openHandedOverLinks(instance, *window);
        window->show();
    } catch (const std::exception &e) {
        // Start-up stops at the first failing step; say which, rather than showing nothing.
        const QString reason = QString::fromUtf8(e.what());
        qCritical().noquote() << "Start-up failed:" << reason;
        QMessageBox::critical(nullptr, u"Vesparo"_s, u"Vesparo could not start.\n\n"_s + reason);
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    vesparo::VesparoApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"Vesparo"_s);
    QCoreApplication::setOrganizationName(u"Vesparo"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(VESPARO_VERSION));
    // Must come before the instance is named, since the name is derived from the configured base
    // URL.
    vesparo::AppConfig::setInstance(vesparo::AppConfig::fromEnvironment(QCoreApplication::arguments()));

    // A link longer than any the program opens is cut just past that length: it is still refused as too
    // long, by the client that shows it.
    const QString link =
        vesparo::AppLink::fromArguments(QCoreApplication::arguments()).left(vesparo::AppLink::kMaxLength + 1);
    vesparo::SingleInstance instance(
        vesparo::SingleInstance::nameFor(vesparo::AppConfig::instance().mainBaseUrl()));
    switch (instance.start(link)) {
    case vesparo::SingleInstance::Start::HandedOver:
        return 0;
    case vesparo::SingleInstance::Start::NoAnswer:
        qCritical().noquote() << "Vesparo is already running but did not answer; try again in a moment.";
        return 1;
    case vesparo::SingleInstance::Start::Listening:
    case vesparo::SingleInstance::Start::Alone:
        break;
    }

    std::unique_ptr<vesparo::MyApp> window;
    // Deferred until the loop runs, because `QCoreApplication::exit` has no effect before `exec`.
    QTimer::singleShot(0, &app, [&window, &instance, link] { run(window, instance, link); });
    const int rc = QCoreApplication::exec();
    // Destroys the window while the application and `instance` still exist.
    window.reset();
    return rc;
}
