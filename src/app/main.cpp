#include "core/app_config.h"
#include "presentation/app/app_start.h"
#include "presentation/app/my_app.h"
#include "presentation/app/vesparo_application.h"

#include <QMessageBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<> run(std::unique_ptr<vesparo::MyApp> &window)
{
    try {
        window = co_await vesparo::startApplication();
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
    vesparo::AppConfig::setInstance(vesparo::AppConfig::fromEnvironment(QCoreApplication::arguments()));

    std::unique_ptr<vesparo::MyApp> window;
    QTimer::singleShot(0, &app, [&window] { run(window); });
    const int rc = QCoreApplication::exec();
    window.reset();
    return rc;
}
