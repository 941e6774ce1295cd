#pragma once

#include <QString>

namespace vesparo {

// Opens the installer address of the app-meta file in the browser. The file comes from outside and the
// address leads to a program to install, so only an absolute https address is handed on (a download over
// plain http could be swapped on the way), and only through the safe opener. Returns whether it was.
bool openInstallerUrl(const QString &address);

} // namespace vesparo
