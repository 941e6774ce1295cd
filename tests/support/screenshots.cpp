/*
 * Settles a widget's animations, then writes what it shows as a PNG into a folder named by the
 * environment; with the variable unset the folder is empty and nothing is done.
 */
#include "support/screenshots.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace vesparo::test {

QString screenshotDir() { return qEnvironmentVariable("VESPARO_SCREENSHOT_DIR"); }

void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty() || !widget)
        return;
    QDir().mkpath(dir);
    // A picture taken mid-animation shows a state the user never rests on.
    EXPECT_TRUE(waitForAnimations(widget)) << name.toStdString();
    // Runs what the animations' end left queued, so the grab includes it.
    QCoreApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

} // namespace vesparo::test
