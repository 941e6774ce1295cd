// The yardstick for the client's start-up: a bare Qt program that shows one empty main window.
#include <QApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    QTimer::singleShot(0, &app, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QTextStream(stdout) << "shown_ms=" << QDateTime::currentMSecsSinceEpoch()
                            << " maxrss_kb=" << usage.ru_maxrss << Qt::endl;
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
