// Writes pictures of the screens, for a look by eye, into the folder that VESPARO_SCREENSHOT_DIR names:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots [--gtest_filter=...]
// Built with the tests so that it keeps compiling; CTest never runs it, since it only takes pictures.
#include "presentation/app/vesparo_application.h"

#include "support/screenshots.h"

#include <QDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    if (vesparo::test::screenshotDir().isEmpty() && !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr,
                     "ui_screenshots writes PNG pictures of the screens into a folder; name it:\n"
                     "    VESPARO_SCREENSHOT_DIR=/tmp/shots %s [--gtest_filter=...]\n"
                     "--gtest_list_tests lists the pictures' programs.\n",
                     argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The pictures never touch the user's real preferences; the folder goes when the program ends.
    const QByteArray configHome =
        QByteArray("/tmp/vesparo-screenshots-config-") + QByteArray::number(qint64(::getpid()));
    qputenv("XDG_CONFIG_HOME", configHome);
    vesparo::VesparoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VesparoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("VesparoTest"));
    const int result = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(configHome)).removeRecursively();
    return result;
}
