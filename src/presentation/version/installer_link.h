#pragma once

#include <QString>

namespace vesparo {

// Opens the installer address of the app-meta file in the browser. The file comes from outside, so only
// an absolute http or https address is handed on, and only through the safe opener. Returns whether it
// was handed on.
bool openInstallerUrl(const QString &address);

} // namespace vesparo
