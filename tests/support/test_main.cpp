#include "presentation/app/vesparo_application.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Tests never touch the user's real preferences. CTest starts one process per test, so the folder
    // goes when the process ends.
    const QByteArray configHome =
        QByteArray("/tmp/vesparo-test-config-") + QByteArray::number(qint64(::getpid()));
    qputenv("XDG_CONFIG_HOME", configHome);
    ::testing::InitGoogleMock(&argc, argv);
    vesparo::VesparoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VesparoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("VesparoTest"));
    const int result = RUN_ALL_TESTS();
    // What a test left queued runs as the program's event loop would run it (a dialog closed with its
    // window resumes its awaiting coroutine from the queue), so that nothing it holds looks leaked.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QDir(QString::fromLocal8Bit(configHome)).removeRecursively();
    return result;
}
