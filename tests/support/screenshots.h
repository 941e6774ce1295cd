#pragma once

#include <QString>

class QWidget;

namespace vesparo::test {

// Where pictures of the screens go, for a look by eye: VESPARO_SCREENSHOT_DIR, or empty when none are asked
// for.
QString screenshotDir();

// With a folder set, lets the animations under `widget` come to rest and writes it to "<folder>/<name>.png";
// a picture that cannot be written fails the test. Without one it does nothing, so a test that asserts can
// also take pictures when asked.
void saveScreenshot(QWidget *widget, const QString &name);

} // namespace vesparo::test
