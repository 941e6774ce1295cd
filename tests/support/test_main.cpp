#include "presentation/app/vesparo_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Tests never touch the user's real preferences.
    qputenv("XDG_CONFIG_HOME",
            QByteArray("/tmp/vesparo-test-config-") + QByteArray::number(qint64(::getpid())));
    ::testing::InitGoogleMock(&argc, argv);
    vesparo::VesparoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VesparoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("VesparoTest"));
    return RUN_ALL_TESTS();
}
