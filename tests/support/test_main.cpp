#include "presentation/app/vesparo_application.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QThread>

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
    // The launcher runs xdg-open itself: first on PATH is one that takes every address and opens nothing,
    // so that no test starts the machine's browser (a test that needs a failing one puts its own first).
    const QByteArray binDir = QByteArray("/tmp/vesparo-test-bin-") + QByteArray::number(qint64(::getpid()));
    QDir().mkpath(QString::fromLocal8Bit(binDir));
    if (QFile stub(QString::fromLocal8Bit(binDir + "/xdg-open")); stub.open(QIODevice::WriteOnly)) {
        stub.write("#!/bin/sh\nexit 0\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", binDir + ':' + qgetenv("PATH"));
    ::testing::InitGoogleMock(&argc, argv);
    vesparo::VesparoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VesparoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("VesparoTest"));
    const int result = RUN_ALL_TESTS();
    // What a test left queued runs as the program's event loop would run it (a dialog closed with its
    // window resumes its awaiting coroutine from the queue), so that nothing it holds looks leaked. A
    // request still in flight (its service already gone) ends within moments: the loop runs until it has
    // been idle a while, so that no network thread still works while the process's statics go.
    QEventLoop loop;
    QElapsedTimer settling;
    settling.start();
    for (int idle = 0; idle < 5 && settling.elapsed() < 2000;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        idle = loop.processEvents(QEventLoop::AllEvents) ? 0 : idle + 1;
        if (idle > 0)
            QThread::msleep(10);
    }
    QDir(QString::fromLocal8Bit(configHome)).removeRecursively();
    QDir(QString::fromLocal8Bit(binDir)).removeRecursively();
    return result;
}
