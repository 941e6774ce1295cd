// The yardstick for the client's start-up: a bare Qt program that shows one empty main window, measured
// as the client is, at its first painted frame.
#include "frame_watch.h"

#include <QApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QTextStream>

#include <sys/resource.h>

#include <utility>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1280, 800);
    new FrameWatch(&window, [reported = false]() mutable {
        if (std::exchange(reported, true))
            return;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QTextStream(stdout) << "shown_ms=" << QDateTime::currentMSecsSinceEpoch()
                            << " maxrss_kb=" << usage.ru_maxrss << Qt::endl;
        QCoreApplication::quit();
    });
    window.show();
    return QCoreApplication::exec();
}
